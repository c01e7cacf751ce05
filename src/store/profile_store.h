#pragma once
// The ProfileStore: one profile per contact in table 用户画像, keyed by 绝对识别值 (the contact's
// IdentificationValue), with four text fields, in a database file of the program's own or on a
// team's PostgreSQL server. The table, its key and its fields are named in the store and nowhere
// else. Every operation runs synchronously on the calling (GUI) thread and turns every
// failure into the result stated beside it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "store/profile_fields.h"

// How the store's commits reach the disk. Either way every edit is on disk when its call returns.
enum class StoreCommits {
  kInPlace,    // rollback journal: the database is one file at every moment
  kLogged,     // write-ahead log, for a store kept open all day: a fraction of the cost per edit;
               // the log lies beside the database while it is open, and CloseStore folds it back
};

// Opens the database at `databasePath` (code page 936) and checks that it holds the profile
// table with its key and four fields, the key unique. On failure shows "连接数据库失败！" once
// and returns false; the store then stays unusable. A database that cannot keep a log commits in
// place.
bool OpenStore(const std::string& databasePath, StoreCommits commits = StoreCommits::kInPlace);

// Opens the profile table on a team's PostgreSQL server (`connection`: a libpq connection string
// or a postgresql:// URI, code page 936) instead of a database file. Every call then waits for
// the server 40 ms at most; a lost connection is found again by TakeStoreChanges, and edits made
// meanwhile wait as pending edits. On failure shows "连接数据库失败！" once and returns false.
bool OpenTeamStore(const std::string& connection);

// Adds the row of a new contact. A row that could not be added for another reason than being
// there already is added later, before any edit of that contact (see the pending edits below).
InsertResult InsertKey(const std::string& key);

// The field of the contact's row, as the profile boxes need it.
struct FieldRead {
  std::string text;  // what ReadField returns
  bool ok = false;   // false when the statement could not run or the value could not be read
};
FieldRead ReadFieldChecked(const std::string& key, ProfileField field);

// The stored text; empty for NULL or no row; "0" when the statement could not be run. A field
// with a pending edit reads as that edit's text.
std::string ReadField(const std::string& key, ProfileField field);

// Stores the field of the contact's row: true when it is stored now. An edit the database does
// not take now (locked by another program, say) is kept, newest value per field, and written
// again, in order, by every later edit and by RetryPendingEdits.
bool UpdateField(const std::string& key, ProfileField field, const std::string& value);

// Appends `entry` to the contact's log. `logOnShow` is the log as the caller shows it; the
// result's log is what to show now: on a team's server the whole stored log, with what other
// agents appended meanwhile (a waiting entry is appended there in turn, never overwriting theirs).
struct LogAppend {
  bool stored = false;
  std::string log;
};
LogAppend AppendToLog(const std::string& key, const std::string& entry, const std::string& logOnShow);

// What other agents changed on a team's server since the last call, of the contact on show
// (`keyOnShow`, listened to from now on): its key, or `everything` after the connection came back.
// Called every tick: it also carries a lost connection towards a new one, waiting 40 ms at most.
// Nothing for a database file.
struct StoreChanges {
  bool everything = false;
  std::vector<std::string> keys;
};
StoreChanges TakeStoreChanges(const std::string& keyOnShow);
// Whether the store is a team's server, and whether it cannot be reached now.
bool StoreIsShared();
bool StoreIsOffline();

// Edits not stored yet.
bool HasPendingEdits();
// Writes the pending edits, oldest first, until one fails; true when none is left.
bool RetryPendingEdits();
// At the end of the program: retries for up to `timeoutMs`, then appends what is still pending to
// the text file `recordPath` (UTF-8, one block per edit: time, key, field, value). Returns how
// many edits were recorded there (0: everything was stored).
int FinishPendingEdits(unsigned timeoutMs, const std::string& recordPath);

// Hands every stored profile to `visit` (NULL as empty text); true when all were read and visited.
bool ForEachProfile(const std::function<bool(const StoredProfile&)>& visit);

// A write the store has carried out: a new row (`inserted`, its fields empty) or a field's new
// value. Told to the one observer, if any (the customer list keeps its rows current with them).
struct ProfileWrite {
  const std::string& key;
  bool inserted;
  ProfileField field;
  const std::string& value;
};
using ProfileWriteObserver = std::function<void(const ProfileWrite& write)>;
// A null observer stops the reports.
void SetProfileWriteObserver(ProfileWriteObserver observer);

// The number of stored profiles; false when it cannot be read.
bool CountProfiles(std::size_t* count);

// Drops the connection, the database one file again, and forgets pending edits (the program at
// its end, after FinishPendingEdits; tests and tools).
void CloseStore();

// Copies the store (SQLite only) into `backupFolder` as "用户画像-YYYYMMDD-HHMM.db" for the moment
// `stamp` ("YYYYMMDD-HHMM"), then keeps only the newest `keep` such copies. True when a copy was made.
bool BackUpStore(const std::string& backupFolder, const std::string& stamp, int keep);

// Creates a new, empty profile database at `path` with the profile table. Refuses (false) when
// anything already exists at that path.
bool CreateProfileDatabase(const std::string& path);
