// MakeProfileDb.exe <path | "CONNECTION STRING">: creates a new, empty profile database at the
// path, or the profile table with its key and its change trigger in an empty database on a
// team's PostgreSQL server. It never overwrites: whatever already stands there is left exactly
// as it is.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/team_address.h"
#include "platform/text_convert.h"
#include "store/profile_store.h"
#include "store/team_profiles.h"

namespace {

constexpr int kServerBudgetMs = 30000;

int MakeOnServer(const std::string& connection) {
  TeamProfiles server(connection, kServerBudgetMs);
  // The connection string holds a password: it is never printed.
  switch (server.CreateTable()) {
    case TeamProfiles::Creation::kCreated: return 0;
    case TeamProfiles::Creation::kTableExists:
      std::fprintf(stderr, "MakeProfileDb: the table exists on the server already; it was left unchanged\n");
      return 1;
    case TeamProfiles::Creation::kFailed: break;
  }
  std::fprintf(stderr, "MakeProfileDb: cannot create the table on the server (not reached, or not allowed); "
                       "nothing was changed\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: MakeProfileDb.exe <path | \"CONNECTION STRING\">\n");
    return 2;
  }
  const std::string path = argv[1];
  if (LooksLikeConnectionString(path)) return MakeOnServer(path);
  if (GetFileAttributesW(GbkToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "MakeProfileDb: %s already exists; it was left unchanged\n", path.c_str());
    return 1;
  }
  if (!CreateProfileDatabase(path)) {
    std::fprintf(stderr, "MakeProfileDb: cannot create %s\n", path.c_str());
    return 1;
  }
  return 0;
}
