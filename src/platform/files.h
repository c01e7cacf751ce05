#pragma once
// Files and folders by path. Paths are code page 936 texts, or UTF-16 for the ...Wide calls at the
// end; a path code page 936 cannot spell names no file. Every call reports failure as a value and
// leaves nothing open behind it.
#include <functional>
#include <string>
#include <vector>

// The whole file; false (and no bytes) when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

// Creates the file or empties an existing one, then writes the bytes; no other program may open
// it meanwhile. False when the file could not be created or not every byte was written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Adds the bytes at the end of the file, which is created when missing.
bool AppendToFile(const std::string& path, const std::string& bytes);

// Creates the folder (its parent must exist); true also when it is there already.
bool MakeFolder(const std::string& path);

// Copies `from` to `to`; fails when `to` already exists.
bool CopyFileNoOverwrite(const std::string& from, const std::string& to);

bool DeleteFileAt(const std::string& path);

// Moves the file into the Recycle Bin, from where the user can restore it: no question, no
// progress and no error window of the shell's own. False for an empty or relative path, or when
// the shell did not move it.
bool RecycleFileAt(const std::string& path);
// The same for a real path in UTF-16. A path the shell cannot take (longer than MAX_PATH) is
// deleted for good instead, as nothing else could remove it.
bool RecycleFileWide(const std::wstring& path);

enum class PathKind { kNothing, kFile, kFolder };

// What a directory search for `path` finds: nothing, a file or a folder.
PathKind KindOfPath(const std::string& path);

// The names of the files (folders skipped; hidden and system files kept) in `folder` that
// `pattern` matches, in the order the directory search returns them. `afterEach` runs after each
// file found. A folder that does not exist gives nothing.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern,
                                    const std::function<void()>& afterEach = nullptr);

bool SetCurrentFolder(const std::string& folder);
std::string CurrentFolder();

// The same for wide (UTF-16) paths, which name every file, also those whose names code page 936
// cannot spell. A path too long for the plain wide functions is given the "\\?\" prefix.

// `path` as the wide file functions take it: itself while it is short enough, else its full form
// after "\\?\" ("\\?\UNC\" for a share).
std::wstring LongPathForm(const std::wstring& path);

bool ReadWholeFileWide(const std::wstring& path, std::string* bytes);
// The file's first `limit` bytes (all of a shorter file); false when it cannot be opened or read.
bool ReadFileStartWide(const std::wstring& path, std::size_t limit, std::string* bytes);
// The file's size in bytes; -1 when there is no such file.
long long FileSizeAtWide(const std::wstring& path);
bool DeleteFileWide(const std::wstring& path);
// What is at `path` (no wildcards: a "?" in it is no pattern).
PathKind KindOfPathWide(const std::wstring& path);
// Each file in `folder` (ending in "\") that `pattern` matches, by name, in the order the search
// finds them (folders skipped).
void ForEachFileInFolderWide(const std::wstring& folder, const std::wstring& pattern,
                             const std::function<void(const std::wstring& name)>& eachFile);
