#pragma once
// Files and folders by path. Paths are code page 936 texts; a path the code page cannot spell names
// no file. Every call reports failure as a value and leaves nothing open behind it.
#include <functional>
#include <string>
#include <vector>

// The whole file; false (and no bytes) when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

// The file's first `limit` bytes (all of a shorter file); false when it cannot be opened or read.
bool ReadFileStart(const std::string& path, std::size_t limit, std::string* bytes);

// The file's size in bytes; -1 when there is no such file.
long long FileSizeAt(const std::string& path);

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
