#include "support/team_server.h"

#include <cstdlib>

namespace support {

const char kNoTeamServer[] =
    "no team server: CHATDOCK_PG_* not set (scripts/test.sh starts one with scripts/pg-server.sh)";

namespace {

bool Read(const char* name, std::string* value) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return false;
  *value = text;
  return true;
}

}  // namespace

std::optional<TeamServer> TeamServerFromEnvironment() {
  TeamServer server;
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

}  // namespace support
