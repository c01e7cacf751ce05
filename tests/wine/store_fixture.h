#pragma once
// Pieces shared by the tests of the ProfileStore over its engines: a temporary resource folder with
// a Chinese path, file bytes, a Jet file of an earlier installation, and profile rows written and
// read back field by field.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/text_convert.h"
#include "platform/database.h"
#include "platform/scoped.h"
#include "store/profile_store.h"

namespace store_test {

const char kConnectFailed[] = "连接数据库失败！";
const char* const kFields[] = {"备注", "姓名", "手机", "记录"};

inline void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  ScopedFind find(FindFirstFileW((path + L"\\*").c_str(), &found));
  if (find) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(find.get(), &found));
  }
  find.reset();
  RemoveDirectoryW(path.c_str());
}

// A fresh folder "<temp>\<topName> <pid>-<n>\资源", removed with everything in it at the end.
class TempResourceDir {
 public:
  explicit TempResourceDir(const std::string& topName = "画像测试") {
    static int counter = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    top_ = std::wstring(temp) + GbkToWide(topName + " ") + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
    RemoveTree(top_);
    CreateDirectoryW(top_.c_str(), nullptr);
    CreateDirectoryW((top_ + GbkToWide("\\资源")).c_str(), nullptr);
  }
  ~TempResourceDir() { RemoveTree(top_); }
  TempResourceDir(const TempResourceDir&) = delete;
  TempResourceDir& operator=(const TempResourceDir&) = delete;

  std::string Path(const std::string& name = "用户画像.mdb") const { return WideToGbk(top_) + "\\资源\\" + name; }

 private:
  std::wstring top_;
};

inline bool Exists(const std::string& path) {
  return GetFileAttributesW(GbkToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  ScopedHandle file(CreateFileW(GbkToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// The first page of a Jet 4.0 database, as an earlier installation left it.
inline std::string JetFileBytes() {
  std::string bytes(4096, '\0');
  const char header[] = "\x00\x01\x00\x00Standard Jet DB";
  bytes.replace(0, sizeof header - 1, header, sizeof header - 1);
  bytes[0x14] = '\x01';  // Jet 4
  return bytes;
}

// ---- profile rows through the open store ---------------------------------------------------------

struct Row {
  std::string key, remark, name, mobile, log;
};

inline bool operator==(const Row& a, const Row& b) {
  return a.key == b.key && a.remark == b.remark && a.name == b.name && a.mobile == b.mobile && a.log == b.log;
}
inline std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.key << " | " << r.remark << " | " << r.name << " | " << r.mobile << " | " << r.log.size()
            << " bytes of log}";
}

inline std::string Read(const std::string& key, const std::string& field) {
  return ReadField(kProfileTable, kProfileKeyField, key, field);
}
inline bool Update(const std::string& key, const std::string& field, const std::string& value) {
  return UpdateField(kProfileTable, field, kProfileKeyField, key, value);
}
inline bool Insert(const std::string& key) { return InsertKey(kProfileTable, kProfileKeyField, key); }

inline void Store(const Row& row) {
  ASSERT_TRUE(Insert(row.key)) << row.key;
  ASSERT_TRUE(Update(row.key, "备注", row.remark));
  ASSERT_TRUE(Update(row.key, "姓名", row.name));
  ASSERT_TRUE(Update(row.key, "手机", row.mobile));
  ASSERT_TRUE(Update(row.key, "记录", row.log));
}
inline Row Load(const std::string& key) {
  return {Read(key, kProfileKeyField), Read(key, "备注"), Read(key, "姓名"), Read(key, "手机"), Read(key, "记录")};
}
inline std::string RowCount() { return DbQueryFirstRowField("select count(*) as n from 用户画像", "n").value; }

// A tool built beside the test program (MakeProfileDb.exe, MoveProfiles.exe), run to its end with
// its standard output and errors caught; killed when it has not ended within `timeoutMs`.
struct ToolRun {
  bool finished = false;
  DWORD exitCode = 0;
  std::string output;
};

inline ToolRun RunTool(const std::wstring& exeName, const std::wstring& arguments, DWORD timeoutMs) {
  ToolRun run;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readRaw = nullptr;
  HANDLE writeRaw = nullptr;
  if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0)) return run;
  ScopedHandle readEnd(readRaw);
  ScopedHandle writeEnd(writeRaw);
  SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring selfPath = self;
  std::wstring commandLine = L"\"" + selfPath.substr(0, selfPath.find_last_of(L'\\')) + L"\\" + exeName + L"\"" + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd.get();
  startup.hStdError = writeEnd.get();
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &process)) {
    return run;
  }
  ScopedHandle processHandle(process.hProcess);
  ScopedHandle threadHandle(process.hThread);
  writeEnd.reset();  // the pipe ends when the tool's copy closes
  run.finished = WaitForSingleObject(processHandle.get(), timeoutMs) == WAIT_OBJECT_0;
  if (!run.finished) {
    TerminateProcess(processHandle.get(), 1);
    return run;
  }
  GetExitCodeProcess(processHandle.get(), &run.exitCode);
  char buffer[512];
  DWORD read = 0;
  while (ReadFile(readEnd.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) run.output.append(buffer, read);
  return run;
}

// One command-line argument: a blank, then the path in quotes.
inline std::wstring Quoted(const std::string& path) { return L" \"" + GbkToWide(path) + L"\""; }

}  // namespace store_test
