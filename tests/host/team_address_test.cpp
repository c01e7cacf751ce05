// How a team's server is told from a file, and read from the first line of the server file.
#include "platform/team_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TeamAddress, ConnectionStringsAndUrisAreToldFromFilePaths) {
  const struct {
    const char* text;
    bool server;
  } cases[] = {
      {"host=10.0.0.5 dbname=chatdock user=agent_a password=x sslmode=verify-full", true},
      {"  host = db.office dbname=profiles", true},
      {"postgresql://agent_a:secret@db.office:5432/chatdock?sslmode=require", true},
      {"postgres://db.office/chatdock", true},
      {"C:\\资源\\用户画像.mdb", false},
      {"D:\\backups\\a=b.db", false},  // "=" in a path
      {"profiles.db", false},
      {"=x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksLikeConnectionString(c.text), c.server) << c.text;
}

TEST(TeamAddress, FirstLineLosesTheUtf8MarkAndTrailingBlanks) {
  const struct {
    std::string bytes;
    std::string line;
    bool utf8;
  } cases[] = {
      {"host=a dbname=b\r\nsecond line\r\n", "host=a dbname=b", false},
      {"\xEF\xBB\xBFhost=a password=\xE5\xAF\x86 \t\n", "host=a password=\xE5\xAF\x86", true},
      {"host=a", "host=a", false},
      {"\xEF\xBB\xBF", "", true},
      {"", "", false},
      {"\n host=a", "", false},  // the first line is the empty one
  };
  for (const auto& c : cases) {
    bool utf8 = !c.utf8;
    EXPECT_EQ(FirstLineOfServerFile(c.bytes, &utf8), c.line) << c.bytes;
    EXPECT_EQ(utf8, c.utf8) << c.bytes;
  }
}

}  // namespace
