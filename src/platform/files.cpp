#include "platform/files.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>

#include "platform/scoped.h"
#include "platform/text_convert.h"

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  char buffer[65536];
  DWORD read = 0;
  for (;;) {
    if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) {
      bytes->clear();
      return false;
    }
    if (read == 0) return true;
    bytes->append(buffer, read);
  }
}

bool ReadFileStart(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  bytes->resize(limit);
  DWORD read = 0;
  std::size_t done = 0;
  while (done < limit) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(limit - done, 1u << 20));
    if (!ReadFile(file.get(), &(*bytes)[done], chunk, &read, nullptr)) {
      bytes->clear();
      return false;
    }
    if (read == 0) break;
    done += read;
  }
  bytes->resize(done);
  return true;
}

long long FileSizeAt(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && WriteAll(file.get(), bytes);
}

bool AppendToFile(const std::string& path, const std::string& bytes) {
  ScopedHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && WriteAll(file.get(), bytes);
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE || KindOfPath(path) == PathKind::kFolder;
}

bool CopyFileNoOverwrite(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), TRUE) != FALSE;
}

bool DeleteFileAt(const std::string& path) { return !path.empty() && DeleteFileA(path.c_str()) != FALSE; }

bool RecycleFileAt(const std::string& path) {
  // The shell can only undo what it knows by its full path.
  if (path.empty() || PathIsRelativeA(path.c_str())) return false;
  if (KindOfPath(path) != PathKind::kFile) return false;
  // The list of names ends with an empty one.
  std::wstring from = GbkToWide(path);
  from.push_back(L'\0');
  from.push_back(L'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  return SHFileOperationW(&operation) == 0 && !operation.fAnyOperationsAborted;
}

PathKind KindOfPath(const std::string& path) {
  WIN32_FIND_DATAA entry;
  ScopedFind search(FindFirstFileA(path.c_str(), &entry));
  if (!search) return PathKind::kNothing;
  return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder : PathKind::kFile;
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern,
                                    const std::function<void()>& afterEach) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  ScopedFind search(FindFirstFileA((folder + pattern).c_str(), &entry));
  if (!search) return names;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    names.push_back(entry.cFileName);
    if (afterEach) afterEach();
  } while (FindNextFileA(search.get(), &entry));
  return names;
}

bool SetCurrentFolder(const std::string& folder) { return SetCurrentDirectoryA(folder.c_str()) != FALSE; }

std::string CurrentFolder() {
  std::string folder(GetCurrentDirectoryA(0, nullptr), '\0');
  if (folder.empty()) return folder;
  const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), &folder[0]);
  folder.resize(length < folder.size() ? length : 0);
  return folder;
}
