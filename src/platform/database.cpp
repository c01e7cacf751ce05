#include "platform/database.h"

#include <windows.h>

#include <cstring>

#include "platform/text_convert.h"
#include "platform/database_engines.h"
#include "platform/scoped.h"

namespace {

enum class Engine { kNone, kSqlite, kAdo };
Engine g_engine = Engine::kNone;
DbStatementObserver g_observer = nullptr;

const char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// A Jet 3 or Jet 4 file (Access 97 to 2003); the Jet 4.0 provider reads both.
const char kJetHeader[20] = {'\0', '\x01', '\0', '\0', 'S', 't', 'a', 'n', 'd', 'a', 'r', 'd', ' ',
                             'J',  'e',    't',  ' ',  'D', 'B', '\0'};

// Which engine a file belongs to, by its first bytes. A file that cannot be read belongs to none.
Engine EngineOfFile(const std::string& path) {
  ScopedHandle file(CreateFileW(GbkToWide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return Engine::kNone;
  char header[sizeof kJetHeader] = {};
  DWORD read = 0;
  if (!ReadFile(file.get(), header, sizeof header, &read, nullptr)) return Engine::kNone;
  if (read >= sizeof kSqliteHeader && std::memcmp(header, kSqliteHeader, sizeof kSqliteHeader) == 0) {
    return Engine::kSqlite;
  }
  if (read == sizeof kJetHeader && std::memcmp(header, kJetHeader, sizeof kJetHeader) == 0) return Engine::kAdo;
  return Engine::kNone;
}

void Report(const std::string& statement) {
  if (g_observer) g_observer(statement);
}

}  // namespace

bool DbOpen(const std::string& path) {
  DbClose();
  const Engine engine = EngineOfFile(path);
  bool opened = false;
  if (engine == Engine::kSqlite) opened = sqlite_engine::Open(path);
  if (engine == Engine::kAdo) opened = ado_engine::Open(path);
  if (opened) g_engine = engine;
  return opened;
}

void DbClose() {
  sqlite_engine::Close();
  ado_engine::Close();
  g_engine = Engine::kNone;
}

bool DbUseWriteAheadLog() { return g_engine == Engine::kSqlite && sqlite_engine::UseWriteAheadLog(); }

bool DbIsOpen() { return g_engine != Engine::kNone; }

bool DbExecute(const std::string& statement) {
  Report(statement);
  if (g_engine == Engine::kSqlite) return sqlite_engine::Execute(statement);
  if (g_engine == Engine::kAdo) return ado_engine::Execute(statement);
  return false;
}

DbFieldResult DbQueryFirstRowField(const std::string& query, const std::string& field) {
  Report(query);
  if (g_engine == Engine::kSqlite) return sqlite_engine::QueryFirstRowField(query, field);
  if (g_engine == Engine::kAdo) return ado_engine::QueryFirstRowField(query, field);
  return DbFieldResult();
}

bool DbForEachRow(const std::string& query, const std::vector<std::string>& fields, const DbRowVisitor& visit) {
  Report(query);
  if (g_engine == Engine::kSqlite) return sqlite_engine::ForEachRow(query, fields, visit);
  if (g_engine == Engine::kAdo) return ado_engine::ForEachRow(query, fields, visit);
  return false;
}

DbUniqueness DbColumnUniqueness(const std::string& table, const std::string& column) {
  if (g_engine == Engine::kSqlite) return sqlite_engine::ColumnUniqueness(table, column);
  return DbUniqueness::kUnknown;
}

bool DbLastFailureMayPass() { return g_engine == Engine::kSqlite && sqlite_engine::LastFailureMayPass(); }

bool DbBackUpTo(const std::string& path) { return g_engine == Engine::kSqlite && sqlite_engine::BackUpTo(path); }

void DbSetStatementObserver(DbStatementObserver observer) { g_observer = observer; }
