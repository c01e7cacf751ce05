#pragma once
// The library listing: the files of the three library folders as the entries of the main list.
#include <functional>
#include <string>
#include <vector>

#include "common/library_entry.h"

// Full paths of the files directly in `folder` that `pattern` matches (folders skipped, hidden and
// system files kept), ascending byte-wise. `afterEachFile` runs after every file found (the
// window passes one pass of its message pump, so it keeps responding while a large folder is
// scanned); a missing folder gives nothing.
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern,
                                         const std::function<void()>& afterEachFile = nullptr);

// The entries of the library under `resourceDir` as the main list shows them from the top down:
// the texts in descending order of path, then the pictures, then the videos, with the serial
// numbers 1 to N. All three folders are scanned before anything is returned. The folders are
// searched with the wide functions, so each entry has its real path (widePath) when code page 936
// cannot spell its name; its title and path are the code page 936 spellings.
std::vector<LibraryEntry> ListLibrary(const std::string& resourceDir,
                                      const std::function<void()>& afterEachFile = nullptr);

// The entry whose serial number is `serial`; a serial that no entry bears gives the first entry.
// Null for an empty serial or an empty list.
const LibraryEntry* FindEntryBySerial(const std::vector<LibraryEntry>& entries, const std::string& serial);
