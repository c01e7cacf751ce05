#pragma once
// The throwaway PostgreSQL server scripts/pg-server.sh starts for a test run, as its environment
// describes it (the test script exports build/pg/env before the Windows tests run).
#include <optional>
#include <string>

namespace support {

struct TeamServer {
  std::string host;           // always 127.0.0.1
  std::string port;
  std::string caFile;         // the CA that signed the server's certificate (a Windows path)
  std::string otherCaFile;    // a CA that signed nothing the server shows
  std::string database;       // agent_a and agent_b may create tables in it
  std::string toolsDatabase;  // empty, for the tools' tests
  std::string userA, passwordA;
  std::string userB, passwordB;
};

// The server of this run, or nothing when the environment names none (the tests then skip).
std::optional<TeamServer> TeamServerFromEnvironment();

// Why tests of the team server skip when TeamServerFromEnvironment() finds none.
extern const char kNoTeamServer[];

}  // namespace support
