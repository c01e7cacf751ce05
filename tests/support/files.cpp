/*
 * File helpers for tests: paths arrive as narrow strings and are converted with GbkToWide and
 * WideToGbk for the wide Windows calls, and ExtendedPath adds the long-path prefix where a helper
 * uses it. Under Wine, some helpers reach the Linux side. LockedFolder makes a folder immutable
 * with chattr and confirms it by probing file creation, and InRecycleBin looks into the Unix
 * user's trash folder. TempFolder creates a uniquely named folder under the temp directory and
 * removes its whole tree on destruction, retrying for a while.
 */
#include "support/files.h"

#include <windows.h>

#include "platform/text_convert.h"
#include "support/wait.h"

namespace support {

namespace {

std::wstring Wide(const std::string& path) { return GbkToWide(path); }

// Depth-first: attributes are cleared so read-only entries can be deleted, subfolders recurse, and
// the folder itself goes last because RemoveDirectoryW needs it empty. The recursive call sits
// left of && so it still runs after an earlier failure.
bool RemoveTreeWide(const std::wstring& folder) {
  bool removed = true;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(ExtendedPath(folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = folder + L"\\" + name;
      SetFileAttributesW(ExtendedPath(child).c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removed = RemoveTreeWide(child) && removed;
      } else {
        removed = DeleteFileW(ExtendedPath(child).c_str()) && removed;
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  return RemoveDirectoryW(ExtendedPath(folder).c_str()) && removed;
}

// Names are relative to the starting folder; a folder is listed with a trailing backslash before
// its contents, e.g. "sub\\" then "sub\\a.txt".
void Collect(const std::wstring& folder, const std::string& prefix, std::vector<std::string>& files) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::string gbkName = WideToGbk(name);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      files.push_back(prefix + gbkName + "\\");
      Collect(folder + L"\\" + name, prefix + gbkName + "\\", files);
    } else {
      files.push_back(prefix + gbkName);
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

// The Linux path of a Windows path under Wine; empty elsewhere.
std::string UnixPathOf(const std::string& path) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  // Looked up at run time because the function exists only in Wine's kernel32; the buffer it
  // returns comes from the process heap and is freed after copying.
  const auto toUnix = reinterpret_cast<ToUnix>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return std::string();
  char* unixPath = toUnix(Wide(path).c_str());
  if (!unixPath) return std::string();
  std::string result = unixPath;
  HeapFree(GetProcessHeap(), 0, unixPath);
  return result;
}

// Runs chattr on the Linux side; the caller waits for the attribute's effect.
bool RunChattr(const std::string& flag, const std::string& unixPath) {
  // The quotes keep a path with spaces as one argument.
  return RunLinuxCommand("/usr/bin/chattr " + flag + " \"" + unixPath + "\"");
}

}  // namespace

// True once the command started; a Windows process is waited on for up to 10 s, and the command's
// exit code is not read.
bool RunLinuxCommand(const std::string& commandLine) {
  std::string line = commandLine;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // Wine starts a Linux program without a Windows process: no process handle comes back, and the
  // rest of the record holds stray values. Closing its "thread handle" closed whatever handle of
  // this process had that number (a database's file, say).
  if (!process.hProcess) return true;
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

LockedFolder::LockedFolder(const std::string& folder) : folder_(folder), unixPath_(UnixPathOf(folder)) {
  // Outside Wine, or when chattr cannot be started, nothing happens and locked_ stays false.
  if (unixPath_.empty() || !RunChattr("+i", unixPath_)) return;
  // locked_ becomes true only once a probe file can no longer be created within 10 s.
  locked_ = WaitUntil([this] { return !CanCreateFile(); }, 10000);
}

LockedFolder::~LockedFolder() {
  if (unixPath_.empty()) return;
  RunChattr("-i", unixPath_);
  WaitUntil([this] { return CanCreateFile(); }, 10000);
  // Probe files whose removal was not seen to take are deleted once the folder is writable again.
  for (const std::string& probe : strayProbes_) DeleteFileW(Wide(probe).c_str());
}

bool LockedFolder::CanCreateFile() {
  // Each probe gets a new number, probe-1.tmp, probe-2.tmp and so on, so CREATE_NEW never meets a
  // stray probe left earlier.
  const std::string probe = folder_ + "\\probe-" + std::to_string(++probes_) + ".tmp";
  HANDLE file = CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  // Wine reports a removal that the file system refused as done: look whether the file is gone.
  if (!DeleteFileW(Wide(probe).c_str()) || GetFileAttributesW(Wide(probe).c_str()) != INVALID_FILE_ATTRIBUTES) {
    strayProbes_.push_back(probe);
  }
  return true;
}

TempFolder::TempFolder(const std::string& name) {
  wchar_t base[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, base) == 0) return;
  // The serial is shared by all TempFolder objects of the process; with the process id and tick
  // count it makes the name unique, and after 100 failed attempts, or without a temp path, path_
  // stays empty.
  static int serial = 0;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const std::wstring candidate = std::wstring(base) + Wide(name) + L"-" + std::to_wstring(GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++serial);
    if (CreateDirectoryW(candidate.c_str(), nullptr)) path_ = WideToGbk(candidate);
  }
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  // Removal is retried for up to 5 s, giving files still open elsewhere time to be closed.
  WaitUntil([this] { return RemoveTree(path_); }, 5000);
}

bool RemoveTree(const std::string& folder) {
  const std::wstring wide = Wide(folder);
  // A folder that is already gone counts as removed.
  return RemoveTreeWide(wide) || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool MakeFolder(const std::string& path) { return CreateDirectoryW(Wide(path).c_str(), nullptr) != FALSE; }

bool WriteWholeFile(const std::string& path, const std::string& bytes) { return WriteWholeFileWide(Wide(path), bytes); }

std::string ReadWholeFile(const std::string& path) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string data;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) data.append(buffer, read);
  CloseHandle(file);
  return data;
}

std::wstring ExtendedPath(const std::wstring& path) {
  // MAX_PATH - 12 is 248: shorter or already prefixed paths pass unchanged, longer ones get
  // "\\?\", which lifts the length limit but turns off path normalization.
  if (path.size() < MAX_PATH - 12 || path.compare(0, 4, L"\\\\?\\") == 0) return path;
  return L"\\\\?\\" + path;
}

bool MakeFolderWide(const std::wstring& path) { return CreateDirectoryW(ExtendedPath(path).c_str(), nullptr) != FALSE; }

bool WriteWholeFileWide(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // An empty file needs no write; a short write counts as failure.
  const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                                    written == bytes.size());
  CloseHandle(file);
  return ok;
}

bool FileExistsWide(const std::wstring& path) {
  return GetFileAttributesW(ExtendedPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring NameForPathLength(const std::wstring& folder, std::size_t length, const std::wstring& extension) {
  constexpr std::size_t kLongestName = 255;  // also the 255 bytes of a Linux name under Wine
  // Sizes the name so that folder, backslash, name and extension total exactly length. E.g. a
  // 10-char folder, ".txt" and length 20: used is 15, five letters give "abcde.txt". Letters
  // repeat from a after z; empty when nothing is left or the name would exceed 255.
  const std::size_t used = folder.size() + 1 + extension.size();
  if (length <= used || length - used + extension.size() > kLongestName) return std::wstring();
  std::wstring name;
  for (std::size_t i = 0; i < length - used; ++i) name.push_back(static_cast<wchar_t>(L'a' + i % 26));
  return name + extension;
}

bool FileExists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> CollectFiles(const std::string& folder) {
  std::vector<std::string> files;
  Collect(Wide(folder), std::string(), files);
  return files;
}

std::string TestProgramDir() {
  char path[MAX_PATH * 4] = {};
  // The folder of this test program's own exe.
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string dir(path, length);
  const std::size_t slash = dir.find_last_of('\\');
  return slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
}

namespace {

// The Unix user's trash folder as Wine's drive Z: shows it; empty when it cannot be told. Wine
// names the Unix home folder in WINEHOMEDIR ("\\??\\Z:\\root"); HOME itself is not passed on.
std::string UnixTrashFiles() {
  char value[1024] = "";
  if (GetEnvironmentVariableA("WINEHOMEDIR", value, sizeof value) == 0) return std::string();
  std::string home = value;
  if (home.compare(0, 4, "\\??\\") == 0) home.erase(0, 4);
  return home + "\\.local\\share\\Trash\\files";
}

}  // namespace

bool InRecycleBin(const std::string& fileName, const std::string& bytes) {
  const std::string trash = UnixTrashFiles();
  if (trash.empty()) return false;
  // Only entries directly in the trash folder count, whose names start with fileName, so a name
  // extended after it also matches; the contents must then equal bytes exactly.
  for (const std::string& name : CollectFiles(trash)) {
    if (name.compare(0, fileName.size(), fileName) == 0 && name.find('\\') == std::string::npos &&
        ReadWholeFile(trash + "\\" + name) == bytes) {
      return true;
    }
  }
  return false;
}

}  // namespace support
