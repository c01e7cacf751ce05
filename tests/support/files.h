#pragma once
// Files and folders for test fixtures. Paths are code page 936 texts; they are opened through the
// wide functions, so Chinese names work whatever the test does.
#include <string>
#include <vector>

namespace support {

// A fresh folder "<temp>\<name>-<pid>-<n>", removed with everything in it at the end (files a
// process that has just ended still holds are waited for a while).
class TempFolder {
 public:
  explicit TempFolder(const std::string& name = "chatdock");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // path() + "\" + relative
  std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

 private:
  std::string path_;
};

// Starts a Linux program from under Wine (a command line whose program is a Linux path). Wine
// gives no handle to wait on, so the caller waits for the command's effect; where a handle comes,
// it is waited for (10 s at most). False when the program could not be started.
bool RunLinuxCommand(const std::string& commandLine);

// Makes an existing folder one that nobody can write into, the administrator included (the Linux
// file system's immutable attribute beneath Wine, set with chattr), for as long as the object
// lives. ok() is false when that cannot be done here (not under Wine, or not allowed).
class LockedFolder {
 public:
  explicit LockedFolder(const std::string& folder);
  ~LockedFolder();
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;
  bool ok() const { return locked_; }

 private:
  // Whether a new file can be made in the folder now. Each probe has a name of its own, and one
  // that could not be removed (the flag landed between making and removing it) is removed after
  // the unlocking, so that no probe outlives the lock or is mistaken for one.
  bool CanCreateFile();

  std::string folder_;
  std::string unixPath_;
  std::vector<std::string> strayProbes_;
  int probes_ = 0;
  bool locked_ = false;
};

// Deletes a folder and everything below it; true when all of it is gone.
bool RemoveTree(const std::string& folder);

bool MakeFolder(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

// Wide paths, for names code page 936 cannot spell. A path too long for the plain wide functions
// gets the "\\?\" prefix (which the paths here, all full paths, can take as they are).
std::wstring ExtendedPath(const std::wstring& path);
bool MakeFolderWide(const std::wstring& path);
bool WriteWholeFileWide(const std::wstring& path, const std::string& bytes);
bool FileExistsWide(const std::wstring& path);
// A file name of ASCII letters ending in `extension` that makes `folder` + "\" + the name exactly
// `length` characters long; empty when that would take a name longer than a file system allows.
std::wstring NameForPathLength(const std::wstring& folder, std::size_t length, const std::wstring& extension);

// Every file and folder below `folder`, as paths relative to it (folders end in "\"), in the
// order the directory search gives them.
std::vector<std::string> CollectFiles(const std::string& folder);

// Whether a file named `fileName` (or, as the trash renames a second one, `fileName` and a
// suffix) with exactly `bytes` lies in the Recycle Bin. Under Wine the Recycle Bin is the Unix
// user's trash folder ($HOME/.local/share/Trash/files, with a .trashinfo beside it naming the
// original path), where Wine's shell moves what it deletes with undo.
bool InRecycleBin(const std::string& fileName, const std::string& bytes);

// The folder of the running test program: ChatDock.exe and the helper programs lie beside it.
std::string TestProgramDir();

}  // namespace support
