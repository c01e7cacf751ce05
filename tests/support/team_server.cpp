/*
 * Reads the test server's settings from the CHATDOCK_PG_* environment variables and builds from
 * them the connection strings, owner-side statements and server controls that the team store's
 * tests use. No helper keeps state: each call reads the environment again, so the variables must
 * be exported before the first call. Statements outside the store go through a fresh TeamLink
 * connected as agent 0. The table reset drops the profile objects, recreates them through
 * TeamProfiles and then grants agent 1 its rights. Stopping and starting run a server script and
 * then poll a power file until it reports the new state.
 */
#include "support/team_server.h"

#include <cstdlib>
#include <optional>

#include "platform/team_link.h"
#include "store/team_profiles.h"
#include "support/files.h"
#include "support/wait.h"

namespace support {

const char kNoTeamServer[] =
    "no team server: CHATDOCK_PG_* not set (scripts/test.sh starts one with scripts/pg-server.sh)";

namespace {

// Milliseconds allowed for each owner statement and for the TeamProfiles store that the reset
// uses.
constexpr int kBudgetMs = 10000;

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as empty, the same as one set to nothing.
  return value ? value : "";
}

bool Read(const char* name, std::string* value) {
  *value = Setting(name);
  // An empty value counts as missing, so Read fails on a variable that is set but blank.
  return !value->empty();
}

// Runs the server script on the Linux side; callers wait for what it reports.
bool RunServerScript(const std::string& command) {
  // The script path is wrapped in double quotes so that a path with spaces reaches bash as one
  // word; `command` is appended unquoted.
  return RunLinuxCommand("/bin/bash \"" + Setting("CHATDOCK_PG_SCRIPT") + "\" " + command);
}

// What the script last said of the server: "paused" or "running".
bool PowerIs(const std::string& state) {
  // rfind(state, 0) == 0 is a prefix test, so a file reading "paused\n" matches "paused".
  return ReadWholeFile(Setting("CHATDOCK_PG_POWER")).rfind(state, 0) == 0;
}

TeamAnswer RunAsOwner(const std::string& statement) {
  TeamLink link;
  // If the connection fails, a default-constructed TeamAnswer comes back and the statement never
  // runs.
  if (!link.Connect(AgentConnection(0), 10)) return TeamAnswer();
  return link.Run(statement, {}, kBudgetMs);
}

}  // namespace

std::optional<TeamServer> TeamServerFromEnvironment() {
  TeamServer server;
  // The && chain stops at the first missing or empty variable, leaving the later fields unread,
  // and any gap makes the result nullopt.
  const bool complete = Read("CHATDOCK_PG_HOST", &server.host) &&
                        Read("CHATDOCK_PG_PORT", &server.port) &&
                        Read("CHATDOCK_PG_CA", &server.caFile) &&
                        Read("CHATDOCK_PG_OTHER_CA", &server.otherCaFile) &&
                        Read("CHATDOCK_PG_DATABASE", &server.database) &&
                        Read("CHATDOCK_PG_TOOLS_DATABASE", &server.toolsDatabase) &&
                        Read("CHATDOCK_PG_USER_A", &server.userA) &&
                        Read("CHATDOCK_PG_PASSWORD_A", &server.passwordA) &&
                        Read("CHATDOCK_PG_USER_B", &server.userB) &&
                        Read("CHATDOCK_PG_PASSWORD_B", &server.passwordB);
  if (!complete) return std::nullopt;
  return server;
}

bool TeamServerRuns() { return TeamServerFromEnvironment().has_value(); }

// A value of a connection string, quoted: a backslash or a quote inside is escaped.
std::string Quoted(const std::string& value) {
  std::string quoted = "'";
  for (char c : value) {
    // Example: the password it's becomes 'it\'s'.
    if (c == '\\' || c == '\'') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string AgentConnection(int agent, const std::string& overrides) {
  // Any agent number other than 0 gets agent B's credentials.
  const std::string user = Setting(agent == 0 ? "CHATDOCK_PG_USER_A" : "CHATDOCK_PG_USER_B");
  const std::string password = Setting(agent == 0 ? "CHATDOCK_PG_PASSWORD_A" : "CHATDOCK_PG_PASSWORD_B");
  // `overrides` follows connect_timeout=5 with no separator, so it must begin with a space, as in
  // " password=wrong".
  return "host=" + Setting("CHATDOCK_PG_HOST") + " port=" + Setting("CHATDOCK_PG_PORT") +
         " dbname=" + Setting("CHATDOCK_PG_DATABASE") + " user=" + user + " password=" + Quoted(password) +
         " sslmode=verify-full sslrootcert=" + Quoted(TeamCaPath()) + " connect_timeout=5" + overrides;
}

std::string TeamCaPath() { return Setting("CHATDOCK_PG_CA"); }
std::string ForeignCaPath() { return Setting("CHATDOCK_PG_OTHER_CA"); }

bool TeamExecute(const std::string& statement) { return RunAsOwner(statement).ok; }

std::string TeamQueryValue(const std::string& statement) {
  const TeamAnswer answer = RunAsOwner(statement);
  // Failure, no rows and an empty first row all give "", so the caller cannot tell them apart from
  // a real empty value.
  if (!answer.ok || answer.rows.empty() || answer.rows[0].empty()) return std::string();
  return answer.rows[0][0];
}

bool ResetTeamTable() {
  // The drops run in this order and the first failure ends the reset; cascade also removes objects
  // that depend on the table or the function.
  if (!TeamExecute("drop table if exists 用户画像 cascade") || !TeamExecute("drop table if exists 用户画像_关注") ||
      !TeamExecute("drop function if exists 用户画像_通知() cascade")) {
    return false;
  }
  TeamProfiles owner(AgentConnection(0), kBudgetMs);
  // Only kCreated counts as success; the grants run only after the table exists.
  return owner.CreateTable() == TeamProfiles::Creation::kCreated &&
         TeamExecute("grant select, insert, update on 用户画像 to " + Setting("CHATDOCK_PG_USER_B")) &&
         TeamExecute("grant select, insert, update, delete on 用户画像_关注 to " + Setting("CHATDOCK_PG_USER_B"));
}

// Fails if the script does not run or the power file does not reach the state within 30 seconds.
bool StopTeamServer() { return RunServerScript("pause") && WaitUntil([] { return PowerIs("paused"); }, 30000); }

bool StartTeamServer() { return RunServerScript("resume") && WaitUntil([] { return PowerIs("running"); }, 30000); }

}  // namespace support
