#include "store/profile_store.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/database.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text_convert.h"
#include "store/pending_edits.h"
#include "store/statements.h"
#include "store/team_profiles.h"

namespace {

const char kTable[] = "用户画像";
const char kKeyField[] = "绝对识别值";

// The key compares ASCII letters regardless of case, as the Access table compares it, and is
// unique, so inserting a known contact fails.
const char kCreateTable[] =
    "create table 用户画像 (绝对识别值 text not null collate nocase unique, 备注 text, 姓名 text, "
    "手机 text, 记录 text)";

PendingEdits g_pending;
// The team's server, when the store is one; otherwise the Db* engine's database.
std::unique_ptr<TeamProfiles> g_team;
// The row last read from the team's server: the fields of one contact come in one statement, and
// while the server is away they still show. Any change of the row forgets it.
TeamRow g_teamRow;
std::string g_teamRowKey;

// No call of the program's thread waits for the server longer than this.
constexpr int kTeamBudgetMs = 40;
constexpr int kTeamConnectSeconds = 5;

bool LastFailureMayPass() { return g_team ? g_team->LastFailureMayPass() : DbLastFailureMayPass(); }

void ForgetTeamRow() { g_teamRowKey.clear(); }

std::string Now() { return DateTimeStamp(LocalNow(), "yyyy-MM-dd ", "HH:mm:ss"); }

// The table with its key and four fields, the key unique where the engine can tell.
bool HoldsProfileTable() {
  std::string columns = kKeyField;
  for (ProfileField field : kProfileFields) columns += std::string(", ") + FieldName(field);
  const DbFieldResult probe =
      DbQueryFirstRowField("select " + columns + " from " + kTable + " where 1 = 0", kKeyField);
  return probe.ran && DbColumnUniqueness(kTable, kKeyField) != DbUniqueness::kNotUnique;
}

bool KeyIsStored(const std::string& key) {
  if (g_team) return g_team->Read(key).found;
  const DbFieldResult result = DbQueryFirstRowField(SelectStatement(kTable, kKeyField, key), kKeyField);
  return result.ran && result.hasRow;
}

ProfileWriteObserver g_writeObserver;

void Report(const ProfileWrite& write) {
  if (g_writeObserver) g_writeObserver(write);
}

// `mayPass` tells whether a failed insert met a lock or a passing failure.
InsertResult TryInsert(const std::string& key, bool* mayPass) {
  if (g_team) {
    const InsertResult result = g_team->Insert(key);
    *mayPass = result == InsertResult::kFailed && g_team->LastFailureMayPass();
    if (result == InsertResult::kAdded) Report({key, true, ProfileField::kRemark, std::string()});
    return result;
  }
  if (DbExecute(InsertStatement(kTable, kKeyField, key))) {
    Report({key, true, ProfileField::kRemark, std::string()});
    return InsertResult::kAdded;
  }
  *mayPass = DbLastFailureMayPass();
  // A refused insert of a known key is no failure; a locked or broken database is.
  return KeyIsStored(key) ? InsertResult::kKnown : InsertResult::kFailed;
}

bool TryUpdate(const std::string& key, ProfileField field, const std::string& value) {
  if (g_team) {
    ForgetTeamRow();
    if (!g_team->Update(key, field, value)) return false;
  } else if (!DbExecute(UpdateStatement(kTable, FieldName(field), kKeyField, key, value))) {
    return false;
  }
  Report({key, false, field, value});
  return true;
}

// A waiting entry (`again`) is not appended twice: its first try may have reached the server.
bool TryAppend(const std::string& key, ProfileField field, const std::string& text, std::string* whole, bool again) {
  ForgetTeamRow();
  std::string stored;
  if (!g_team || field != ProfileField::kLog || !g_team->AppendToLog(key, text, &stored, again)) return false;
  // An entry found there already brings no log back: nothing changed.
  if (stored.empty()) return true;
  Report({key, false, field, stored});
  if (whole) *whole = stored;
  return true;
}

// True when the edit is done with: stored, or refused for good (the table lost a field, say),
// which would otherwise hold back every later edit forever.
bool WritePending(const PendingEdit& edit) {
  bool mayPass = false;
  const ProfileField field = static_cast<ProfileField>(edit.field);
  switch (edit.kind) {
    case PendingEdit::Kind::kAddRow: return TryInsert(edit.key, &mayPass) != InsertResult::kFailed || !mayPass;
    case PendingEdit::Kind::kSetField: return TryUpdate(edit.key, field, edit.value) || !LastFailureMayPass();
    case PendingEdit::Kind::kAppendToField:
      return TryAppend(edit.key, field, edit.value, nullptr, true) || !LastFailureMayPass();
  }
  return true;
}

FieldRead ReadTeamField(const std::string& key, ProfileField field) {
  if (g_teamRowKey != key) {
    const TeamRow row = g_team->Read(key);
    if (!row.ok) return FieldRead{"0", false};
    g_teamRow = row;
    g_teamRowKey = key;
  }
  FieldRead read;
  read.ok = true;
  read.text = g_teamRow.fields[static_cast<int>(field)] + g_pending.AppendedTo(key, static_cast<int>(field));
  return read;
}

}  // namespace

bool OpenStore(const std::string& databasePath, StoreCommits commits) {
  g_pending.Clear();
  bool opened = DbOpen(databasePath);
  if (opened && !HoldsProfileTable()) {
    DbClose();
    opened = false;
  }
  if (opened && commits == StoreCommits::kLogged) DbUseWriteAheadLog();
  // The store is already closed while the box is up, so the timer ticks that run inside its
  // message loop fail as for any unusable store.
  if (!opened) ShowMessage("连接数据库失败！");
  return opened;
}

bool OpenTeamStore(const std::string& connection) {
  g_pending.Clear();
  ForgetTeamRow();
  DbClose();
  g_team = std::make_unique<TeamProfiles>(connection, kTeamBudgetMs);
  if (!connection.empty() && g_team->Open(kTeamConnectSeconds)) return true;
  // Never the program's own file instead: the team's profiles would split in two.
  g_team.reset();
  ShowMessage("连接数据库失败！");
  return false;
}

InsertResult InsertKey(const std::string& key) {
  // Behind pending edits nothing overtakes them: a contact whose row is still to be added waits.
  if (!RetryPendingEdits() && g_pending.HasRowToAdd(key)) return InsertResult::kFailed;
  bool mayPass = false;
  const InsertResult result = TryInsert(key, &mayPass);
  if (result == InsertResult::kFailed && mayPass) g_pending.AddRow(key, Now());
  return result;
}

FieldRead ReadFieldChecked(const std::string& key, ProfileField field) {
  // A pending edit is the field's newest text; a row still to be added holds nothing else, and
  // the database (locked, most likely) is not asked.
  FieldRead pending;
  if (g_pending.ValueOf(key, static_cast<int>(field), &pending.text) || g_pending.HasRowToAdd(key)) {
    pending.ok = true;
    pending.text += g_pending.AppendedTo(key, static_cast<int>(field));
    return pending;
  }
  if (g_team) return ReadTeamField(key, field);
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
  if (g_pending.empty()) {
    if (TryUpdate(key, field, value)) return true;
    // Only an edit that may be taken later waits: one the database refuses outright (a closed
    // store, a field the table lacks) would block every later edit behind it.
    if (!LastFailureMayPass()) return false;
  }
  g_pending.SetField(key, static_cast<int>(field), value, Now());
  return RetryPendingEdits();
}

LogAppend AppendToLog(const std::string& key, const std::string& entry, const std::string& logOnShow) {
  LogAppend append;
  append.log = logOnShow + entry;
  if (!g_team) {
    append.stored = UpdateField(key, ProfileField::kLog, append.log);
    return append;
  }
  if (g_pending.empty()) {
    if (TryAppend(key, ProfileField::kLog, entry, &append.log, false)) {
      append.stored = true;
      return append;
    }
    if (!LastFailureMayPass()) return append;
  }
  g_pending.AppendToField(key, static_cast<int>(ProfileField::kLog), entry, Now());
  append.stored = RetryPendingEdits();
  return append;
}

StoreChanges TakeStoreChanges(const std::string& keyOnShow) {
  StoreChanges changes;
  if (!g_team) return changes;
  if (g_team->KeepConnected()) {
    // Whatever others did meanwhile went unheard.
    changes.everything = true;
    ForgetTeamRow();
  }
  changes.keys = g_team->TakeChangedKeys();
  // A contact just come on show may have changed between its reading and the listening.
  if (!keyOnShow.empty() && g_team->Watch(keyOnShow)) changes.keys.push_back(keyOnShow);
  if (!changes.keys.empty()) ForgetTeamRow();
  return changes;
}

bool StoreIsShared() { return g_team != nullptr; }

bool StoreIsOffline() { return g_team && !g_team->IsConnected(); }

bool HasPendingEdits() { return !g_pending.empty(); }

bool RetryPendingEdits() { return g_pending.empty() || g_pending.WriteOut(WritePending); }

int FinishPendingEdits(unsigned timeoutMs, const std::string& recordPath) {
  const unsigned long long deadline = SteadyMilliseconds() + timeoutMs;
  while (!RetryPendingEdits() && SteadyMilliseconds() < deadline) {
    PauseMilliseconds(50);
    // A team's server that has come back takes what waits, even in these last seconds.
    if (g_team) g_team->KeepConnected();
  }
  if (g_pending.empty()) return 0;
  const std::string record = DescribeUnsavedEdits(
      g_pending.edits(), [](int field) { return std::string(FieldName(static_cast<ProfileField>(field))); });
  const int count = static_cast<int>(g_pending.size());
  if (!AppendToFile(recordPath, GbkToUtf8(record))) return -count;
  g_pending.Clear();
  return count;
}

void SetProfileWriteObserver(ProfileWriteObserver observer) { g_writeObserver = std::move(observer); }

bool ForEachProfile(const std::function<bool(const StoredProfile&)>& visit) {
  if (g_team) return g_team->ForEach(visit);
  std::vector<std::string> columns = {kKeyField};
  for (ProfileField field : kProfileFields) columns.push_back(FieldName(field));
  StoredProfile profile;
  return DbForEachRow(std::string("select * from ") + kTable, columns, [&](const std::vector<std::string>& values) {
    profile.key = values[0];
    for (std::size_t i = 0; i < 4; ++i) profile.fields[i] = values[i + 1];
    return visit(profile);
  });
}

bool CountProfiles(std::size_t* count) {
  if (g_team) return g_team->Count(count);
  const DbFieldResult result = DbQueryFirstRowField(std::string("select count(*) as n from ") + kTable, "n");
  if (!result.ran || !result.hasRow || !result.readOk) return false;
  *count = static_cast<std::size_t>(std::strtoul(result.value.c_str(), nullptr, 10));
  return true;
}

void CloseStore() {
  g_pending.Clear();
  g_team.reset();
  ForgetTeamRow();
  DbClose();
}

bool BackUpStore(const std::string& backupFolder, const std::string& stamp, int keep) {
  if (!MakeFolder(backupFolder)) return false;
  const std::string prefix = "用户画像-";
  if (!DbBackUpTo(backupFolder + "\\" + prefix + stamp + ".db")) return false;
  // The stamps sort as the moments do: the oldest copies go first.
  std::vector<std::string> copies = ListFolder(backupFolder + "\\", prefix + "*.db");
  std::sort(copies.begin(), copies.end());
  for (std::size_t i = 0; i + keep < copies.size(); ++i) DeleteFileAt(backupFolder + "\\" + copies[i]);
  return true;
}

bool CreateProfileDatabase(const std::string& path) { return DbCreateDatabase(path, kCreateTable); }
