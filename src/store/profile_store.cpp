#include "store/profile_store.h"

#include <vector>

#include "platform/database.h"
#include "platform/message_box.h"
#include "store/statements.h"

namespace {

const char kTable[] = "用户画像";
const char kKeyField[] = "绝对识别值";

// The key compares ASCII letters regardless of case, as the Access table compares it, and is
// unique, so inserting a known contact fails.
const char kCreateTable[] =
    "create table 用户画像 (绝对识别值 text not null collate nocase unique, 备注 text, 姓名 text, "
    "手机 text, 记录 text)";

}  // namespace

const char* FieldName(ProfileField field) {
  switch (field) {
    case ProfileField::kRemark: return "备注";
    case ProfileField::kName: return "姓名";
    case ProfileField::kMobile: return "手机";
    case ProfileField::kLog: return "记录";
  }
  return "";
}

bool OpenStore(const std::string& databasePath, StoreCommits commits) {
  const bool opened = DbOpen(databasePath);
  if (opened && commits == StoreCommits::kLogged) DbUseWriteAheadLog();
  // The store is already closed while the box is up, so the timer ticks that run inside its
  // message loop fail as for any unusable store.
  if (!opened) ShowMessage("连接数据库失败！");
  return opened;
}

bool InsertKey(const std::string& key) { return DbExecute(InsertStatement(kTable, kKeyField, key)); }

FieldRead ReadFieldChecked(const std::string& key, ProfileField field) {
  const DbFieldResult result = DbQueryFirstRowField(SelectStatement(kTable, kKeyField, key), FieldName(field));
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

std::string ReadField(const std::string& key, ProfileField field) { return ReadFieldChecked(key, field).text; }

bool UpdateField(const std::string& key, ProfileField field, const std::string& value) {
  return DbExecute(UpdateStatement(kTable, FieldName(field), kKeyField, key, value));
}

bool ForEachProfile(const std::function<bool(const StoredProfile&)>& visit) {
  std::vector<std::string> columns = {kKeyField};
  for (ProfileField field : kProfileFields) columns.push_back(FieldName(field));
  StoredProfile profile;
  return DbForEachRow(std::string("select * from ") + kTable, columns, [&](const std::vector<std::string>& values) {
    profile.key = values[0];
    for (std::size_t i = 0; i < 4; ++i) profile.fields[i] = values[i + 1];
    return visit(profile);
  });
}

void CloseStore() { DbClose(); }

bool CreateProfileDatabase(const std::string& path) { return DbCreateDatabase(path, kCreateTable); }
