#include "platform/database.h"
#include "platform/database_engines.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

#include "platform/text_convert.h"
#include "platform/scoped.h"

namespace {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using ScopedDatabase = std::unique_ptr<sqlite3, DatabaseCloser>;
using ScopedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

ScopedDatabase g_database;

constexpr int kBusyTimeoutMs = 50;

// The result code of the last statement that failed on the open database.
int g_lastFailure = SQLITE_OK;

bool IsPassingFailure(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

// The engine reads UTF-8. A text crosses only when it converts back to itself: a malformed
// double-byte pair would otherwise swallow the byte after its lead byte - a quote, perhaps -
// and the engine would read another statement than the one that was built.
bool ToEngineText(const std::string& gbk, std::string* utf8) {
  if (gbk.empty()) return false;
  *utf8 = GbkToUtf8(gbk);
  return !utf8->empty() && Utf8ToGbk(*utf8) == gbk;
}

bool IsBlank(const char* text) {
  for (; *text; ++text) {
    if (!std::strchr(" \t\r\n\f\v", *text)) return false;
  }
  return true;
}

// One statement, prepared on `db`. Null for a text the engine rejects and for a text that holds
// more than one statement: only the first would run, and the rest would be silently dropped.
ScopedStatement Prepare(sqlite3* db, const std::string& gbkStatement) {
  std::string utf8;
  g_lastFailure = SQLITE_MISUSE;
  if (!db || !ToEngineText(gbkStatement, &utf8)) return ScopedStatement();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db, utf8.c_str(), static_cast<int>(utf8.size() + 1), &raw, &tail);
  ScopedStatement statement(raw);
  if (rc != SQLITE_OK) g_lastFailure = rc;
  if (rc != SQLITE_OK || !statement || (tail && !IsBlank(tail))) return ScopedStatement();
  g_lastFailure = SQLITE_OK;
  return statement;
}

int FindColumn(sqlite3_stmt* statement, const std::string& field) {
  std::string utf8;
  if (!ToEngineText(field, &utf8)) return -1;
  const int count = sqlite3_column_count(statement);
  for (int column = 0; column < count; ++column) {
    const char* name = sqlite3_column_name(statement, column);
    if (name && sqlite3_stricmp(name, utf8.c_str()) == 0) return column;
  }
  return -1;
}

}  // namespace

// The caller has seen the file's SQLite header.
bool sqlite_engine::Open(const std::string& path) {
  Close();
  std::string utf8Path;
  if (!ToEngineText(path, &utf8Path)) return false;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(utf8Path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  ScopedDatabase database(raw);
  if (rc != SQLITE_OK) return false;
  // SQLite falls back to reading when the file cannot be written; every edit would then fail
  // unseen, so such a file counts as one that cannot be opened.
  if (sqlite3_db_readonly(database.get(), "main") != 0) return false;
  // Another program's write lock is waited for only briefly: the GUI thread never stalls long,
  // and an edit that still meets the lock waits in the store's pending edits.
  sqlite3_busy_timeout(database.get(), kBusyTimeoutMs);
  // A contact's row and its index pages are a handful: a small page cache serves the lookups, and
  // the copy for the backups does not leave the program megabytes larger.
  sqlite3_exec(database.get(), "pragma cache_size=-512", nullptr, nullptr, nullptr);
  // The engine reads the file only on first use: read its schema now, so that a damaged or
  // locked file fails here and not at the first edit.
  if (sqlite3_exec(database.get(), "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return false;
  }
  g_database = std::move(database);
  return true;
}

namespace {

// The journal mode now in force ("delete", "wal", ...), as the pragma answers it; empty on failure.
std::string JournalMode(const char* pragma) {
  std::string mode;
  const auto keepAnswer = [](void* out, int columns, char** values, char**) {
    if (columns > 0 && values[0]) *static_cast<std::string*>(out) = values[0];
    return 0;
  };
  if (sqlite3_exec(g_database.get(), pragma, keepAnswer, &mode, nullptr) != SQLITE_OK) return std::string();
  return mode;
}

}  // namespace

bool sqlite_engine::UseWriteAheadLog() {
  if (!g_database) return false;
  // Full syncs: a commit reaches the disk before its statement returns, power loss included.
  return JournalMode("pragma journal_mode=wal") == "wal" &&
         sqlite3_exec(g_database.get(), "pragma synchronous=full", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void sqlite_engine::Close() {
  // Back to the rollback journal: the log is checkpointed into the database and deleted with its
  // index. Another process still reading keeps them until it closes; the last one out removes them.
  if (g_database && JournalMode("pragma journal_mode") == "wal") JournalMode("pragma journal_mode=delete");
  g_database.reset();
}

bool sqlite_engine::IsOpen() { return g_database != nullptr; }

bool sqlite_engine::Execute(const std::string& statement) {
  ScopedStatement prepared = Prepare(g_database.get(), statement);
  if (!prepared) return false;
  int rc;
  do {
    rc = sqlite3_step(prepared.get());
  } while (rc == SQLITE_ROW);
  if (rc != SQLITE_DONE) g_lastFailure = rc;
  return rc == SQLITE_DONE;
}

bool sqlite_engine::LastFailureMayPass() { return IsPassingFailure(g_lastFailure); }

DbFieldResult sqlite_engine::QueryFirstRowField(const std::string& query, const std::string& field) {
  DbFieldResult result;
  ScopedStatement prepared = Prepare(g_database.get(), query);
  if (!prepared) return result;
  const int rc = sqlite3_step(prepared.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    g_lastFailure = rc;
    return result;
  }
  result.ran = true;
  result.hasRow = rc == SQLITE_ROW;
  if (!result.hasRow) return result;
  const int column = FindColumn(prepared.get(), field);
  if (column < 0) return result;
  if (sqlite3_column_type(prepared.get(), column) != SQLITE_NULL) {
    const unsigned char* text = sqlite3_column_text(prepared.get(), column);
    if (!text) return result;  // out of memory
    result.value = Utf8ToGbk(reinterpret_cast<const char*>(text));
  }
  result.readOk = true;
  return result;
}

bool sqlite_engine::ForEachRow(const std::string& query, const std::vector<std::string>& fields,
                               const DbRowVisitor& visit) {
  ScopedStatement prepared = Prepare(g_database.get(), query);
  if (!prepared) return false;
  std::vector<int> columns;
  for (const std::string& field : fields) {
    columns.push_back(FindColumn(prepared.get(), field));
    if (columns.back() < 0) return false;
  }
  std::vector<std::string> values(fields.size());
  int rc;
  while ((rc = sqlite3_step(prepared.get())) == SQLITE_ROW) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const unsigned char* text = sqlite3_column_text(prepared.get(), columns[i]);
      if (!text && sqlite3_column_type(prepared.get(), columns[i]) != SQLITE_NULL) return false;  // out of memory
      values[i] = text ? Utf8ToGbk(reinterpret_cast<const char*>(text)) : std::string();
    }
    if (!visit(values)) return false;
  }
  return rc == SQLITE_DONE;
}

bool sqlite_engine::BackUpTo(const std::string& path) {
  if (!g_database) return false;
  std::string utf8Path;
  if (!ToEngineText(path, &utf8Path)) return false;
  const std::wstring widePath = GbkToWide(path);
  {
    ScopedHandle file(CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
  }
  bool copied = false;
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(utf8Path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    ScopedDatabase target(raw);
    if (rc == SQLITE_OK) sqlite3_exec(target.get(), "pragma cache_size=16", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", g_database.get(), "main");
      if (backup) {
        const int stepped = sqlite3_backup_step(backup, -1);
        copied = sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
      }
    }
  }
  if (!copied) DeleteFileW(widePath.c_str());
  return copied;
}

DbUniqueness sqlite_engine::ColumnUniqueness(const std::string& table, const std::string& column) {
  // A unique index (a unique or primary key constraint makes one) on exactly this column.
  std::vector<std::string> uniqueIndexes;
  if (!ForEachRow("pragma index_list('" + table + "')", {"name", "unique"}, [&](const std::vector<std::string>& row) {
        if (row[1] == "1") uniqueIndexes.push_back(row[0]);
        return true;
      })) {
    return DbUniqueness::kUnknown;
  }
  for (const std::string& index : uniqueIndexes) {
    std::vector<std::string> columns;
    ForEachRow("pragma index_info('" + index + "')", {"name"}, [&](const std::vector<std::string>& row) {
      columns.push_back(row[0]);
      return true;
    });
    if (columns.size() == 1 && columns[0] == column) return DbUniqueness::kUnique;
  }
  return DbUniqueness::kNotUnique;
}

bool DbCreateDatabase(const std::string& path, const std::string& createStatement) {
  std::string utf8Path, utf8Create;
  if (!ToEngineText(path, &utf8Path) || !ToEngineText(createStatement, &utf8Create)) return false;
  const std::wstring widePath = GbkToWide(path);
  // CREATE_NEW refuses whatever already stands at the path, file or folder, in one step.
  {
    ScopedHandle file(CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
  }
  bool created = false;
  {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(utf8Path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    ScopedDatabase database(raw);
    created = rc == SQLITE_OK && sqlite3_exec(database.get(), utf8Create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The file is ours from CREATE_NEW on: an unfinished one must not pass for a database.
  if (!created) DeleteFileW(widePath.c_str());
  return created;
}
