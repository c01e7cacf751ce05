#include "e2e/driver_tracking.h"

#include <sqlite3.h>

#include "platform/text_convert.h"
#include "e2e/driver.h"

namespace e2e {

namespace {

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? Utf8ToGbk(reinterpret_cast<const char*>(text)) : std::string();
}

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
};

bool Open(const std::string& databasePath, int flags, Connection* connection) {
  if (sqlite3_open_v2(GbkToUtf8(databasePath).c_str(), &connection->db, flags, nullptr) != SQLITE_OK) return false;
  sqlite3_busy_timeout(connection->db, 5000);
  return true;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

bool ReadProfileRows(const std::string& databasePath, std::vector<ProfileRow>* rows) {
  rows->clear();
  Connection connection;
  if (!Open(databasePath, SQLITE_OPEN_READONLY, &connection)) return false;
  sqlite3_stmt* statement = nullptr;
  const std::string query = GbkToUtf8("select 绝对识别值, 备注, 姓名, 手机, 记录 from 用户画像 order by rowid");
  if (sqlite3_prepare_v2(connection.db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    rows->push_back(ProfileRow{ColumnText(statement, 0), ColumnText(statement, 1), ColumnText(statement, 2),
                               ColumnText(statement, 3), ColumnText(statement, 4)});
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

std::vector<ProfileRow> ProfileRows(const std::string& databasePath) {
  std::vector<ProfileRow> rows;
  if (!ReadProfileRows(databasePath, &rows)) rows.clear();
  return rows;
}

const ProfileRow* FindRow(const std::vector<ProfileRow>& rows, const std::string& key) {
  for (const ProfileRow& row : rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

bool InsertProfileRow(const std::string& databasePath, const ProfileRow& row) {
  Connection connection;
  if (!Open(databasePath, SQLITE_OPEN_READWRITE, &connection)) return false;
  sqlite3_stmt* statement = nullptr;
  const std::string insert = GbkToUtf8("insert into 用户画像 (绝对识别值, 备注, 姓名, 手机, 记录) values (?, ?, ?, ?, ?)");
  if (sqlite3_prepare_v2(connection.db, insert.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  const std::string values[] = {GbkToUtf8(row.key), GbkToUtf8(row.remark), GbkToUtf8(row.name), GbkToUtf8(row.mobile),
                                GbkToUtf8(row.log)};
  for (int i = 0; i < 5; ++i) sqlite3_bind_text(statement, i + 1, values[i].c_str(), -1, SQLITE_TRANSIENT);
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return done;
}

bool PointAt(HWND window, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(window, &point);
  MovePointer(point.x, point.y);
  return WaitUntil([&] {
    POINT now;
    GetCursorPos(&now);
    return now.x == point.x && now.y == point.y;
  });
}

RECT WindowRectOf(HWND window) {
  RECT rect = {0, 0, 0, 0};
  if (!window || !GetWindowRect(window, &rect)) return RECT{0, 0, 0, 0};
  return rect;
}

bool IsTopmost(HWND window) { return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool WaitForTicks(HWND profileWindow, int witnesses, DWORD timeoutMs) {
  for (int i = 0; i < witnesses; ++i) {
    if (!IsTopmost(profileWindow)) {
      SetWindowPos(profileWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      if (!WaitUntil([&] { return !IsTopmost(profileWindow); }, timeoutMs)) return false;
      continue;
    }
    // A small step aside keeps the window under the pointer if it was there.
    const RECT docked = WindowRectOf(profileWindow);
    SetWindowPos(profileWindow, nullptr, docked.left + 7, docked.top + 3, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!WaitUntil([&] { return SameRect(WindowRectOf(profileWindow), docked); }, timeoutMs)) return false;
  }
  return true;
}

}  // namespace e2e
