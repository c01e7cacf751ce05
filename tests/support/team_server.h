#pragma once
// The PostgreSQL server the test command starts for the team store's tests: how to reach it as
// either of its two agents, how to give each test an empty profile table, and how to stop and
// start it (its data kept) while a test runs. Tests skip when no server runs.
#include <optional>
#include <string>

namespace support {

// The server as the environment describes it (scripts/pg-server.sh writes build/pg/env, which
// the test command exports before the Windows tests run).
struct TeamServer {
  std::string host;           // always 127.0.0.1
  std::string port;
  std::string caFile;         // the CA that signed the server's certificate (a Windows path)
  std::string otherCaFile;    // a CA that signed nothing the server shows
  std::string database;       // the agents may create tables in it
  std::string toolsDatabase;  // empty, for the tools' tests
  std::string userA, passwordA;
  std::string userB, passwordB;
};

// The server of this run, or nothing when the environment names none (the tests then skip).
std::optional<TeamServer> TeamServerFromEnvironment();

// Why tests of the team server skip when no server runs.
extern const char kNoTeamServer[];

// Whether the test command started a server.
bool TeamServerRuns();

// A connection string for agent 0 ("agent_a") or 1 ("agent_b"): TLS with the test CA checked in
// full. `overrides` is appended, so a later keyword (a wrong password, another CA) wins.
std::string AgentConnection(int agent, const std::string& overrides = std::string());

// A value for a connection string: quoted, a backslash or a quote inside escaped.
std::string Quoted(const std::string& value);

// The test CA's certificate, as a Windows path; and a CA that did not sign the server's certificate.
std::string TeamCaPath();
std::string ForeignCaPath();

// Drops the profile table, its trigger and its function, and creates them again empty (as agent
// 0, with the rights agent 1 needs). False when the server could not be reached.
bool ResetTeamTable();

// Runs one statement as agent 0 outside the program's store: whether it ran; the first value of
// its answer ("" when it failed or had none).
bool TeamExecute(const std::string& statement);
std::string TeamQueryValue(const std::string& statement);

// Stops the server (its data kept) and starts it again; each waits until the server is down, or
// takes connections again.
bool StopTeamServer();
bool StartTeamServer();

}  // namespace support
