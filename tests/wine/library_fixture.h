#pragma once
// Fixtures of the library tests: a resource folder of their own under the temporary directory,
// the rows of a library list, and waiting on conditions while this thread's messages flow.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/message_pump.h"
#include "library/library_listing.h"

namespace library_test {

// Dispatches this thread's messages until `condition` holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = 10000) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    PumpMessagesOnce();
    if (condition()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

inline void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string child = path + "\\" + name;
      SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        DeleteFileA(child.c_str());
      }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
  }
  RemoveDirectoryA(path.c_str());
}

// Every file below `path`, as paths relative to it, in the order the search gives them.
inline void CollectFiles(const std::string& path, const std::string& prefix, std::vector<std::string>& files) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      files.push_back(prefix + name + "\\");
      CollectFiles(path + "\\" + name, prefix + name + "\\", files);
    } else {
      files.push_back(prefix + name);
    }
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// The whole file; `missing` is set when it cannot be opened.
inline std::string ReadBytes(const std::string& path, bool* missing = nullptr) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (missing) *missing = file == INVALID_HANDLE_VALUE;
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

inline bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A program folder of the test's own: root\资源 with, unless told otherwise, the three library
// folders. Removed with everything in it at the end.
class TempLibrary {
 public:
  explicit TempLibrary(bool withFolders = true) {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    static int serial = 0;
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
      const std::string candidate =
          std::string(base) + "chatdock-library-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
      if (CreateDirectoryA(candidate.c_str(), nullptr)) root_ = candidate;
    }
    CreateDirectoryA(resourceDir().c_str(), nullptr);
    if (withFolders) {
      for (const char* folder : {"文本", "图片", "视频"}) AddFolder(folder);
    }
  }
  ~TempLibrary() {
    if (!root_.empty()) RemoveTree(root_);
  }
  TempLibrary(const TempLibrary&) = delete;
  TempLibrary& operator=(const TempLibrary&) = delete;

  bool ok() const { return !root_.empty(); }
  const std::string& root() const { return root_; }
  std::string resourceDir() const { return root_ + "\\资源"; }
  // A path below the resource folder, such as "文本\a.txt".
  std::string PathOf(const std::string& relative) const { return resourceDir() + "\\" + relative; }

  bool AddFolder(const std::string& relative) const { return CreateDirectoryA(PathOf(relative).c_str(), nullptr) != 0; }
  bool AddFile(const std::string& relative, const std::string& bytes = std::string(), DWORD attributes = 0) const {
    if (!WriteBytes(PathOf(relative), bytes)) return false;
    return attributes == 0 || SetFileAttributesA(PathOf(relative).c_str(), attributes) != 0;
  }
  // Every file and folder below the program folder, relative to it.
  std::vector<std::string> Tree() const {
    std::vector<std::string> files;
    CollectFiles(root_, "", files);
    return files;
  }

 private:
  std::string root_;
};

inline std::vector<LibraryRow> ReadRows(HWND list) {
  std::vector<LibraryRow> rows;
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    rows.push_back({ListCellText(list, row, kColumnSerial), ListCellText(list, row, kColumnTitle),
                    ListCellText(list, row, kColumnKind), ListCellText(list, row, kColumnPath)});
  }
  return rows;
}

inline std::vector<std::string> Titles(const std::vector<LibraryRow>& rows) {
  std::vector<std::string> titles;
  for (const LibraryRow& row : rows) titles.push_back(row.title);
  return titles;
}

}  // namespace library_test

inline bool operator==(const LibraryRow& a, const LibraryRow& b) {
  return a.serial == b.serial && a.title == b.title && a.kind == b.kind && a.path == b.path;
}

inline void PrintTo(const LibraryRow& row, std::ostream* out) {
  *out << "{" << row.serial << ", " << row.title << ", " << row.kind << ", " << row.path << "}";
}
