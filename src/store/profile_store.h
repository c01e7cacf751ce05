#pragma once
// The ProfileStore: one profile row per contact in the profile database. Every operation runs
// synchronously on the GUI thread and turns every failure into the result stated beside it.
#include <string>

// The table and key field every caller uses.
extern const char* const kProfileTable;     // "用户画像"
extern const char* const kProfileKeyField;  // "绝对识别值"

// Opens the database at `databasePath` (code page 936). On failure shows "连接数据库失败！" once
// (caption "信息：", OK only, no owner) and returns false; the store then stays unusable.
bool OpenStore(const std::string& databasePath);

// "insert into T (F) values ('V')": true when the new row was accepted.
bool InsertKey(const std::string& table, const std::string& keyField, const std::string& keyValue);

// The field of the first row matching the key, as the profile boxes need it.
struct FieldRead {
  std::string text;  // what ReadField returns
  bool ok = false;   // false when the statement could not run or the value could not be read
};
FieldRead ReadFieldChecked(const std::string& table, const std::string& keyField, const std::string& keyValue,
                           const std::string& field);

// The stored text; empty for NULL or no row; "0" when the statement could not be run.
std::string ReadField(const std::string& table, const std::string& keyField, const std::string& keyValue,
                      const std::string& field);

// "update T set F ='V' where K ='KV'": true when it ran, also when no row matched.
bool UpdateField(const std::string& table, const std::string& field, const std::string& keyField,
                 const std::string& keyValue, const std::string& newValue);

// Drops the connection (tests and tools; the program keeps its store open until it ends).
void CloseStore();
