#include "platform/files.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>

#include "platform/scoped.h"
#include "platform/text_convert.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool ReadAll(HANDLE file, std::string* bytes) {
  char buffer[65536];
  DWORD read = 0;
  for (;;) {
    if (!ReadFile(file, buffer, sizeof buffer, &read, nullptr)) {
      bytes->clear();
      return false;
    }
    if (read == 0) return true;
    bytes->append(buffer, read);
  }
}

bool ReadStart(HANDLE file, std::size_t limit, std::string* bytes) {
  bytes->resize(limit);
  DWORD read = 0;
  std::size_t done = 0;
  while (done < limit) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(limit - done, 1u << 20));
    if (!ReadFile(file, &(*bytes)[done], chunk, &read, nullptr)) {
      bytes->clear();
      return false;
    }
    if (read == 0) break;
    done += read;
  }
  bytes->resize(done);
  return true;
}

HANDLE OpenForReading(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenForReading(const std::wstring& path) {
  return CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  ScopedHandle file(OpenForReading(path));
  return file && ReadAll(file.get(), bytes);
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

bool RecycleFileAt(const std::string& path) { return !path.empty() && RecycleFileWide(GbkToWide(path)); }

bool RecycleFileWide(const std::wstring& path) {
  // The shell can only undo what it knows by its full path.
  if (path.empty() || PathIsRelativeW(path.c_str())) return false;
  if (KindOfPathWide(path) != PathKind::kFile) return false;
  // The shell takes no path longer than MAX_PATH: such a file is deleted for good instead.
  if (path.size() >= MAX_PATH) return DeleteFileWide(path);
  // The list of names ends with an empty one.
  std::wstring from = path;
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

// Wide paths

std::wstring LongPathForm(const std::wstring& path) {
  // Shorter paths are taken as they are by every wide function (folders allow 12 characters
  // less than files). The prefix switches off the path's normalisation, so it goes before the
  // full path only.
  constexpr std::size_t kPlainLimit = MAX_PATH - 12;
  if (path.size() < kPlainLimit || path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0) {
    return path;
  }
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool ReadWholeFileWide(const std::wstring& path, std::string* bytes) {
  bytes->clear();
  if (path.empty()) return false;
  ScopedHandle file(OpenForReading(path));
  return file && ReadAll(file.get(), bytes);
}

bool ReadFileStartWide(const std::wstring& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  if (path.empty()) return false;
  ScopedHandle file(OpenForReading(path));
  return file && ReadStart(file.get(), limit, bytes);
}

long long FileSizeAtWide(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool DeleteFileWide(const std::wstring& path) { return !path.empty() && DeleteFileW(LongPathForm(path).c_str()) != FALSE; }

PathKind KindOfPathWide(const std::wstring& path) {
  // The attributes, not a directory search: "?" and "*" in a path are no wildcards here.
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(LongPathForm(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kNothing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder : PathKind::kFile;
}

void ForEachFileInFolderWide(const std::wstring& folder, const std::wstring& pattern,
                             const std::function<void(const std::wstring& name)>& eachFile) {
  WIN32_FIND_DATAW entry;
  ScopedFind search(FindFirstFileW(LongPathForm(folder + pattern).c_str(), &entry));
  if (!search) return;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) eachFile(entry.cFileName);
  } while (FindNextFileW(search.get(), &entry));
}
