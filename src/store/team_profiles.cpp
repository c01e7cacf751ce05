#include "store/team_profiles.h"

#include <cstdlib>
#include <utility>

#include "platform/date_time.h"

namespace {

// The key compares ASCII letters regardless of case, as in the program's own database.
const char kKeyMatches[] = " where lower(绝对识别值) = lower($1)";
const char kAllFields[] = "备注, 姓名, 手机, 记录";

// Beside the profiles, which contact each connection shows (会话: its server process): a change
// is told only when another connection shows that contact, so a team typing away does not wake
// every agent's connection for every keystroke of the others.
const char* const kCreateStatements[] = {
    "create table 用户画像 (绝对识别值 text not null, 备注 text, 姓名 text, 手机 text, 记录 text)",
    "create unique index 用户画像_绝对识别值 on 用户画像 (lower(绝对识别值))",
    "create table 用户画像_关注 (会话 integer primary key, 绝对识别值 text not null)",
    "create index 用户画像_关注_绝对识别值 on 用户画像_关注 (lower(绝对识别值))",
    "create function 用户画像_通知() returns trigger language plpgsql as $$ begin "
    "if exists (select 1 from 用户画像_关注 where lower(绝对识别值) = lower(new.绝对识别值) "
    "and 会话 <> pg_backend_pid()) then "
    "perform pg_notify('chatdock_' || md5(lower(new.绝对识别值)), new.绝对识别值); end if; return null; end $$",
    "create trigger 用户画像_通知 after insert or update on 用户画像 for each row execute function 用户画像_通知()",
};

// The contact this connection shows, and the channel its changes are told on.
const char kShowContact[] =
    "insert into 用户画像_关注 values (pg_backend_pid(), $1) on conflict (会话) do update set 绝对识别值 = "
    "excluded.绝对识别值 returning 'chatdock_' || md5(lower(绝对识别值))";
// Connections that have ended show nothing any more.
const char kForgetEndedConnections[] = "delete from 用户画像_关注 where 会话 not in (select pid from pg_stat_activity)";

// A lost connection is tried again after these waits, the last one repeating.
constexpr unsigned kRetryWaitsMs[] = {250, 500, 1000};
// A connection that has not come up by then is given up and tried again.
constexpr unsigned kConnectingLimitMs = 5000;
// A connection coming up answers in several exchanges, the last ones slow while a restarted
// server starts its first sessions: each call waits this little, and the next call goes on.
constexpr int kConnectingWaitMs = 5;
// Reading the whole table is asked for by the user (the customer list, the tools) and may take longer.
constexpr int kWholeTableBudgetMs = 30000;

}  // namespace

TeamProfiles::TeamProfiles(std::string connection, int budgetMs)
    : connection_(std::move(connection)), budgetMs_(budgetMs) {}

TeamAnswer TeamProfiles::Run(const std::string& statement, const std::vector<std::string>& params, int budgetMs) {
  TeamAnswer answer = link_.Run(statement, params, budgetMs > 0 ? budgetMs : budgetMs_);
  if (!answer.ok) lastFailureMayPass_ = answer.linkLost;
  return answer;
}

bool TeamProfiles::Watch(const std::string& key) {
  if (key == watchedKey_ || !link_.IsReady()) return false;
  if (watchedKey_.empty() && !Run(kForgetEndedConnections, {}).ok) return false;
  const TeamAnswer channel = Run(kShowContact, {key});
  if (!channel.ok || channel.rows.empty() || channel.rows[0].empty()) return false;
  // The name is the server's own: "chatdock_" and 32 hexadecimal digits.
  const std::string& name = channel.rows[0][0];
  if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789") != std::string::npos) return false;
  if (!Run("unlisten *", {}).ok || !Run("listen " + name, {}).ok) return false;
  watchedKey_ = key;
  watchedChannel_ = name;
  return true;
}

bool TeamProfiles::Open(int timeoutSeconds) {
  if (!link_.Connect(connection_, timeoutSeconds)) return false;
  const TeamAnswer probe = Run(std::string("select 绝对识别值, ") + kAllFields + " from 用户画像 where false", {});
  if (!probe.ok) {
    link_.Drop();
    return false;
  }
  return true;
}

bool TeamProfiles::KeepConnected() {
  if (link_.IsReady() && !connecting_) return false;
  const unsigned long long now = SteadyMilliseconds();
  if (!connecting_) {
    if (now < nextAttemptMs_) return false;
    connecting_ = link_.StartConnecting(connection_) != TeamLink::Progress::kFailed;
    attemptStartedMs_ = now;
  }
  const int waitMs = budgetMs_ < kConnectingWaitMs ? budgetMs_ : kConnectingWaitMs;
  TeamLink::Progress progress = connecting_ ? link_.ContinueConnecting(waitMs) : TeamLink::Progress::kFailed;
  if (progress == TeamLink::Progress::kGoing && now - attemptStartedMs_ > kConnectingLimitMs) {
    progress = TeamLink::Progress::kFailed;
  }
  if (progress == TeamLink::Progress::kGoing) return false;
  connecting_ = false;
  if (progress == TeamLink::Progress::kReady) {
    failedAttempts_ = 0;
    watchedKey_.clear();  // the new connection listens to nothing yet
    return true;
  }
  link_.Drop();
  const int last = static_cast<int>(sizeof kRetryWaitsMs / sizeof kRetryWaitsMs[0]) - 1;
  nextAttemptMs_ = now + kRetryWaitsMs[failedAttempts_ < last ? failedAttempts_ : last];
  ++failedAttempts_;
  return false;
}

InsertResult TeamProfiles::Insert(const std::string& key) {
  const TeamAnswer answer = Run("insert into 用户画像 (绝对识别值) values ($1) on conflict do nothing", {key});
  if (!answer.ok) return InsertResult::kFailed;
  return answer.affected == 1 ? InsertResult::kAdded : InsertResult::kKnown;
}

TeamRow TeamProfiles::Read(const std::string& key) {
  TeamRow row;
  const TeamAnswer answer = Run(std::string("select ") + kAllFields + " from 用户画像" + kKeyMatches, {key});
  row.ok = answer.ok;
  row.found = answer.ok && !answer.rows.empty() && answer.rows[0].size() == 4;
  if (row.found) {
    for (std::size_t i = 0; i < 4; ++i) row.fields[i] = answer.rows[0][i];
  }
  return row;
}

bool TeamProfiles::Update(const std::string& key, ProfileField field, const std::string& value) {
  return Run(std::string("update 用户画像 set ") + FieldName(field) + " = $2" + kKeyMatches, {key, value}).ok;
}

bool TeamProfiles::AppendToLog(const std::string& key, const std::string& entry, std::string* log, bool unlessThere) {
  const std::string absent = unlessThere ? " and strpos(coalesce(记录, ''), $2) = 0" : "";
  const TeamAnswer answer = Run(
      std::string("update 用户画像 set 记录 = coalesce(记录, '') || $2") + kKeyMatches + absent + " returning 记录",
      {key, entry});
  if (!answer.ok) return false;
  if (!answer.rows.empty() && !answer.rows[0].empty()) *log = answer.rows[0][0];
  return true;
}

MergeOutcome TeamProfiles::Merge(const StoredProfile& profile) {
  const std::vector<std::string> params = {profile.key, profile.fields[0], profile.fields[1], profile.fields[2],
                                           profile.fields[3]};
  const TeamAnswer added = Run(
      "insert into 用户画像 (绝对识别值, 备注, 姓名, 手机, 记录) values ($1, nullif($2, ''), nullif($3, ''), "
      "nullif($4, ''), nullif($5, '')) on conflict do nothing",
      params);
  if (!added.ok) return MergeOutcome::kFailed;
  if (added.affected == 1) return MergeOutcome::kMoved;
  // Only a field empty on the server and not in the profile is filled in.
  std::string sets;
  std::string anyToFill;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string name = FieldName(kProfileFields[i]);
    const std::string param = "$" + std::to_string(i + 2) + "::text";
    const std::string fills = "(coalesce(" + name + ", '') = '' and " + param + " <> '')";
    sets += (i ? ", " : "") + name + " = case when " + fills + " then " + param + " else " + name + " end";
    anyToFill += (i ? " or " : "") + fills;
  }
  const TeamAnswer merged =
      Run("update 用户画像 set " + sets + kKeyMatches + " and (" + anyToFill + ")", params);
  if (!merged.ok) return MergeOutcome::kFailed;
  return merged.affected > 0 ? MergeOutcome::kMerged : MergeOutcome::kSkipped;
}

bool TeamProfiles::Begin() { return Run("begin", {}).ok; }

bool TeamProfiles::Commit() { return Run("commit", {}).ok; }

bool TeamProfiles::ForEach(const std::function<bool(const StoredProfile&)>& visit) {
  const TeamAnswer answer =
      Run(std::string("select 绝对识别值, ") + kAllFields + " from 用户画像 order by 绝对识别值", {}, kWholeTableBudgetMs);
  if (!answer.ok) return false;
  StoredProfile profile;
  for (const std::vector<std::string>& row : answer.rows) {
    if (row.size() != 5) return false;
    profile.key = row[0];
    for (std::size_t i = 0; i < 4; ++i) profile.fields[i] = row[i + 1];
    if (!visit(profile)) return false;
  }
  return true;
}

bool TeamProfiles::Count(std::size_t* count) {
  const TeamAnswer answer = Run("select count(*) from 用户画像", {}, kWholeTableBudgetMs);
  if (!answer.ok || answer.rows.empty() || answer.rows[0].empty()) return false;
  *count = static_cast<std::size_t>(std::strtoull(answer.rows[0][0].c_str(), nullptr, 10));
  return true;
}

std::vector<std::string> TeamProfiles::TakeChangedKeys() {
  std::vector<std::string> keys;
  for (TeamNotice& notice : link_.TakeNotices()) {
    if (notice.channel == watchedChannel_) keys.push_back(std::move(notice.payload));
  }
  return keys;
}

TeamProfiles::Creation TeamProfiles::CreateTable() {
  if (!link_.IsReady() && !link_.Connect(connection_, budgetMs_ / 1000 + 1)) return Creation::kFailed;
  const TeamAnswer exists = Run("select to_regclass('用户画像') is not null", {});
  if (!exists.ok || exists.rows.empty() || exists.rows[0].empty()) return Creation::kFailed;
  if (exists.rows[0][0] != "f") return Creation::kTableExists;
  if (!Run("begin", {}).ok) return Creation::kFailed;
  for (const char* statement : kCreateStatements) {
    if (!Run(statement, {}).ok) {
      Run("rollback", {});
      return Creation::kFailed;
    }
  }
  return Run("commit", {}).ok ? Creation::kCreated : Creation::kFailed;
}
