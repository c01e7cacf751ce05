#pragma once
// Pieces shared by the tests of the ProfileStore over its engines: a temporary resource folder with
// a Chinese path, file bytes, a Jet file of an earlier installation, and profile rows written and
// read back field by field.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text_convert.h"
#include "platform/database.h"
#include "platform/scoped.h"
#include "store/profile_store.h"
#include "store/statements.h"
#include "support/files.h"

namespace store_test {

const char kConnectFailed[] = "连接数据库失败！";
const ProfileField kFields[] = {ProfileField::kRemark, ProfileField::kName, ProfileField::kMobile, ProfileField::kLog};

// A fresh folder "<temp>\<topName>-<pid>-<n>\资源", removed with everything in it at the end.
class TempResourceDir {
 public:
  explicit TempResourceDir(const std::string& topName = "画像测试") : top_(topName) {
    support::MakeFolder(top_.path() + "\\资源");
  }
  std::string Path(const std::string& name = "用户画像.mdb") const { return top_.path() + "\\资源\\" + name; }

 private:
  support::TempFolder top_;
};

using support::FileExists;
inline bool Exists(const std::string& path) { return FileExists(path); }
inline bool WriteBytes(const std::string& path, const std::string& bytes) { return support::WriteWholeFile(path, bytes); }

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

inline std::string Read(const std::string& key, ProfileField field) { return ReadField(key, field); }
inline bool Update(const std::string& key, ProfileField field, const std::string& value) {
  return UpdateField(key, field, value);
}
inline bool Insert(const std::string& key) { return InsertKey(key) == InsertResult::kAdded; }

inline void Store(const Row& row) {
  ASSERT_TRUE(Insert(row.key)) << row.key;
  ASSERT_TRUE(Update(row.key, ProfileField::kRemark, row.remark));
  ASSERT_TRUE(Update(row.key, ProfileField::kName, row.name));
  ASSERT_TRUE(Update(row.key, ProfileField::kMobile, row.mobile));
  ASSERT_TRUE(Update(row.key, ProfileField::kLog, row.log));
}
// The row as stored; the key as the table holds it (its letter case may differ from `key`).
inline Row Load(const std::string& key) {
  const std::string storedKey = DbQueryFirstRowField(SelectStatement("用户画像", "绝对识别值", key), "绝对识别值").value;
  return {storedKey, Read(key, ProfileField::kRemark), Read(key, ProfileField::kName), Read(key, ProfileField::kMobile),
          Read(key, ProfileField::kLog)};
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
