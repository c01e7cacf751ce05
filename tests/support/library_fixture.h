#pragma once
// Fixtures of the library tests: a program folder of their own under the temporary directory,
// with the resource folder and, unless told otherwise, the three library folders; and the rows of
// a library list read back.
#include <windows.h>
#include <commctrl.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/library_list_view.h"
#include "common/library_entry.h"
#include "platform/text_convert.h"
#include "support/files.h"
#include "support/wait.h"

namespace library_test {

using support::FileExists;
using support::WaitUntil;

inline bool WaitFor(const std::function<bool()>& condition, unsigned timeoutMs = 10000) {
  return WaitUntil(condition, timeoutMs);
}

// The whole file; `missing` is set when it cannot be opened.
inline std::string ReadBytes(const std::string& path, bool* missing = nullptr) {
  if (missing) *missing = !FileExists(path);
  return support::ReadWholeFile(path);
}

class TempLibrary {
 public:
  explicit TempLibrary(bool withFolders = true) {
    support::MakeFolder(resourceDir());
    if (withFolders) {
      for (const char* folder : {"文本", "图片", "视频"}) AddFolder(folder);
    }
  }

  bool ok() const { return !root().empty(); }
  const std::string& root() const { return folder_.path(); }
  std::string resourceDir() const { return root() + "\\资源"; }
  // A path below the resource folder, such as "文本\a.txt".
  std::string PathOf(const std::string& relative) const { return resourceDir() + "\\" + relative; }

  bool AddFolder(const std::string& relative) const { return support::MakeFolder(PathOf(relative)); }
  bool AddFile(const std::string& relative, const std::string& bytes = std::string(), DWORD attributes = 0) const {
    if (!support::WriteWholeFile(PathOf(relative), bytes)) return false;
    return attributes == 0 || SetFileAttributesA(PathOf(relative).c_str(), attributes) != 0;
  }
  // Files whose names code page 936 cannot spell, or whose paths are too long for the plain
  // functions, by their real paths: `folder` such as "文本" (code page 936), `name` in UTF-16.
  std::wstring WidePathOf(const std::string& folder, const std::wstring& name) const {
    return GbkToWide(PathOf(folder)) + L"\\" + name;
  }
  bool AddFileWide(const std::string& folder, const std::wstring& name, const std::string& bytes = std::string()) const {
    return support::WriteWholeFileWide(WidePathOf(folder, name), bytes);
  }
  // A name in `folder` making its path `length` characters long (see support::NameForPathLength).
  std::wstring NameForPathLength(const std::string& folder, std::size_t length, const std::wstring& extension) const {
    return support::NameForPathLength(GbkToWide(PathOf(folder)), length, extension);
  }
  // Every file and folder below the program folder, relative to it.
  std::vector<std::string> Tree() const { return support::CollectFiles(root()); }

 private:
  support::TempFolder folder_{"chatdock-library"};
};

inline std::vector<LibraryEntry> ReadRows(HWND list) {
  std::vector<LibraryEntry> rows;
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) rows.push_back(RowEntry(list, row));
  return rows;
}

inline std::vector<std::string> Titles(const std::vector<LibraryEntry>& rows) {
  std::vector<std::string> titles;
  for (const LibraryEntry& row : rows) titles.push_back(row.title);
  return titles;
}

}  // namespace library_test

inline bool operator==(const LibraryEntry& a, const LibraryEntry& b) {
  return a.serial == b.serial && a.title == b.title && a.kind == b.kind && a.path == b.path;
}

inline void PrintTo(const LibraryEntry& row, std::ostream* out) {
  *out << "{" << row.serial << ", " << row.title << ", " << row.kind << ", " << row.path << "}";
}
