// DbLocker.exe DATABASE RELEASE-FILE: another program holding a SQLite database's write lock.
// Takes the lock, creates RELEASE-FILE.ready, and keeps the lock until RELEASE-FILE exists (at
// most two minutes), then lets it go and ends. Paths are code page 936 texts.
#include <windows.h>

#include <sqlite3.h>

#include <string>

namespace {

std::string Utf8Of(const std::string& gbk) {
  const int wideLength = MultiByteToWideChar(936, 0, gbk.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(936, 0, gbk.c_str(), -1, &wide[0], wideLength);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], length, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);
  return utf8;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string release = argv[2];
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Utf8Of(argv[1]).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
  sqlite3_busy_timeout(db, 5000);
  if (sqlite3_exec(db, "begin exclusive", nullptr, nullptr, nullptr) != SQLITE_OK) return 4;
  HANDLE ready = CreateFileA((release + ".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (ready == INVALID_HANDLE_VALUE) return 5;
  CloseHandle(ready);
  for (int waited = 0; !Exists(release) && waited < 120000; waited += 20) Sleep(20);
  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}
