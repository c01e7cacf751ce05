#include "store/profile_store.h"

#include <windows.h>

#include "platform/database.h"
#include "store/statements.h"

const char* const kProfileTable = "用户画像";
const char* const kProfileKeyField = "绝对识别值";

bool OpenStore(const std::string& databasePath) {
  const bool opened = DbOpen(databasePath);
  // The store is already closed while the box is up, so the timer ticks that run inside its
  // message loop fail as for any unusable store.
  if (!opened) MessageBoxA(nullptr, "连接数据库失败！", "信息：", MB_OK);
  return opened;
}

bool InsertKey(const std::string& table, const std::string& keyField, const std::string& keyValue) {
  return DbExecute(InsertStatement(table, keyField, keyValue));
}

FieldRead ReadFieldChecked(const std::string& table, const std::string& keyField, const std::string& keyValue,
                           const std::string& field) {
  const DbFieldResult result = DbQueryFirstRowField(SelectStatement(table, keyField, keyValue), field);
  FieldRead read;
  if (!result.ran) {
    read.text = "0";
    return read;
  }
  if (!result.hasRow) {
    read.ok = true;
    return read;
  }
  read.ok = result.readOk;
  if (result.readOk) read.text = result.value;
  return read;
}

std::string ReadField(const std::string& table, const std::string& keyField, const std::string& keyValue,
                      const std::string& field) {
  return ReadFieldChecked(table, keyField, keyValue, field).text;
}

bool UpdateField(const std::string& table, const std::string& field, const std::string& keyField,
                 const std::string& keyValue, const std::string& newValue) {
  return DbExecute(UpdateStatement(table, field, keyField, keyValue, newValue));
}

void CloseStore() { DbClose(); }
