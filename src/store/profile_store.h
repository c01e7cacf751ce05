#pragma once
// The ProfileStore: one profile per contact in table 用户画像, keyed by 绝对识别值 (the contact's
// IdentificationValue), with four text fields. The table, its key and its fields are named here
// and nowhere else. Every operation runs synchronously on the calling (GUI) thread and turns every
// failure into the result stated beside it.
#include <functional>
#include <string>

// The four fields of a profile, in the order they are emptied and loaded.
enum class ProfileField { kRemark, kName, kMobile, kLog };
inline constexpr ProfileField kProfileFields[] = {ProfileField::kRemark, ProfileField::kName, ProfileField::kMobile,
                                                  ProfileField::kLog};

// The column of a field: "备注", "姓名", "手机" or "记录".
const char* FieldName(ProfileField field);

// How the store's commits reach the disk. Either way every edit is on disk when its call returns.
enum class StoreCommits {
  kInPlace,    // rollback journal: the database is one file at every moment
  kLogged,     // write-ahead log, for a store kept open all day: a fraction of the cost per edit;
               // the log lies beside the database while it is open, and CloseStore folds it back
};

// Opens the database at `databasePath` (code page 936). On failure shows "连接数据库失败！" once
// and returns false; the store then stays unusable. A database that cannot keep a log commits in
// place.
bool OpenStore(const std::string& databasePath, StoreCommits commits = StoreCommits::kInPlace);

// Adds the row of a new contact: true when the database accepted it (a known key is refused).
bool InsertKey(const std::string& key);

// The field of the contact's row, as the profile boxes need it.
struct FieldRead {
  std::string text;  // what ReadField returns
  bool ok = false;   // false when the statement could not run or the value could not be read
};
FieldRead ReadFieldChecked(const std::string& key, ProfileField field);

// The stored text; empty for NULL or no row; "0" when the statement could not be run.
std::string ReadField(const std::string& key, ProfileField field);

// Stores the field of the contact's row: true when the statement ran, also when no row matched.
bool UpdateField(const std::string& key, ProfileField field, const std::string& value);

// A whole stored profile, as the tools read them.
struct StoredProfile {
  std::string key;
  std::string fields[4];  // in the order of kProfileFields
};
// Hands every stored profile to `visit` (NULL as empty text); true when all were read and visited.
bool ForEachProfile(const std::function<bool(const StoredProfile&)>& visit);

// Drops the connection, the database one file again (the program at its end, tests and tools).
void CloseStore();

// Creates a new, empty profile database at `path` with the profile table. Refuses (false) when
// anything already exists at that path.
bool CreateProfileDatabase(const std::string& path);
