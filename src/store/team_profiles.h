#pragma once
// The profile table on a team's PostgreSQL server: the same table 用户画像, key and fields as the
// program's own database, shared by every agent. Each field's last edit wins; a log entry is
// appended on the server in one statement, so entries two agents add at once are both kept. Each
// connection notes in 用户画像_关注 which contact it shows and listens on that contact's channel
// ("chatdock_" and the MD5 of its key); a trigger tells a change of a row there (the key as
// payload) when another connection shows that contact, so an agent learns at once when another
// agent changed the contact on show.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/team_link.h"
#include "store/profile_fields.h"

// The fields of one row, in the order of kProfileFields.
struct TeamRow {
  bool ok = false;     // the row could be asked for
  bool found = false;  // it exists
  std::string fields[4];
};

// How MoveProfiles' merge treated one profile.
enum class MergeOutcome { kMoved = 0, kMerged = 1, kSkipped = 2, kFailed = 3 };

class TeamProfiles {
 public:
  // `budgetMs`: the longest any call waits for the server.
  TeamProfiles(std::string connection, int budgetMs);

  // Connects, waiting at most `timeoutSeconds`, checks the table and starts listening.
  bool Open(int timeoutSeconds);
  bool IsConnected() const { return link_.IsReady(); }
  void Close() { link_.Drop(); }

  // Carries a lost connection towards a new one, waiting for the server a few milliseconds at
  // most: the exchanges of connecting go on over the calls that follow (tries again after 0.25 s,
  // 0.5 s, then every second). True on the call that finds it back.
  bool KeepConnected();

  // Whether the last failed call failed because the connection was gone (the edit may be taken later).
  bool LastFailureMayPass() const { return lastFailureMayPass_; }

  InsertResult Insert(const std::string& key);
  TeamRow Read(const std::string& key);
  bool Update(const std::string& key, ProfileField field, const std::string& value);
  // Appends to the log; `log` receives the whole stored log. `unlessThere`: not when the log holds
  // the entry already (an entry written again after a connection was lost: its first writing may
  // have reached the server even though its answer never came back).
  bool AppendToLog(const std::string& key, const std::string& entry, std::string* log, bool unlessThere = false);
  // Adds a whole profile, or fills in the fields of a stored one that are empty there; never
  // overwrites a non-empty field.
  MergeOutcome Merge(const StoredProfile& profile);
  // One transaction around many calls (the tools).
  bool Begin();
  bool Commit();
  bool ForEach(const std::function<bool(const StoredProfile&)>& visit);
  bool Count(std::size_t* count);

  // Listens to the changes of `key`'s row from now on (and no longer to another's). True when it
  // started listening now: a change made just before may have gone unheard.
  bool Watch(const std::string& key);
  // The keys of the watched rows other connections changed since the last call.
  std::vector<std::string> TakeChangedKeys();

  // Creates the table, its key and its trigger (connecting first when needed); nothing is left
  // of a creation that failed.
  enum class Creation { kCreated, kTableExists, kFailed };
  Creation CreateTable();

 private:
  // `budgetMs` 0: the budget the object was made with.
  TeamAnswer Run(const std::string& statement, const std::vector<std::string>& params, int budgetMs = 0);

  TeamLink link_;
  std::string connection_;
  int budgetMs_;
  bool lastFailureMayPass_ = false;
  bool connecting_ = false;
  unsigned long long nextAttemptMs_ = 0;
  unsigned long long attemptStartedMs_ = 0;
  int failedAttempts_ = 0;
  std::string watchedKey_;
  std::string watchedChannel_;
};
