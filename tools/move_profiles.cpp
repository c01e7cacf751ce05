// MoveProfiles.exe <source> <new-database | "CONNECTION STRING">: copies every profile of an
// Access database of an earlier installation (read through ADO and the Jet 4.0 provider) or of
// an SQLite profile database into a new SQLite profile database, or into the profile table on a
// team's PostgreSQL server. It never overwrites: an existing target file is left exactly as it
// is, and a target whose writing failed is removed again, so a half-moved database is never left
// behind. Into a server's table the profiles are merged by key: a new key is added whole, a known
// one only gets the fields that are empty there, in one transaction that is taken back whole
// when anything fails.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text_convert.h"
#include "platform/database.h"
#include "platform/scoped.h"
#include "platform/team_address.h"
#include "store/profile_store.h"
#include "store/team_profiles.h"

namespace {

int Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "MoveProfiles: %s %s\n", what, path.c_str());
  return 1;
}

bool WriteProfiles(const std::vector<StoredProfile>& profiles) {
  if (!DbExecute("begin")) return false;
  for (const StoredProfile& profile : profiles) {
    if (InsertKey(profile.key) != InsertResult::kAdded) return false;
    for (std::size_t i = 0; i < 4; ++i) {
      // Empty and NULL read alike; leaving the field NULL keeps the row as it was.
      if (!profile.fields[i].empty() && !UpdateField(profile.key, kProfileFields[i], profile.fields[i])) return false;
    }
  }
  if (!DbExecute("commit")) return false;
  std::size_t stored = 0;
  return ForEachProfile([&stored](const StoredProfile&) { return ++stored, true; }) && stored == profiles.size();
}

constexpr int kServerBudgetMs = 30000;

int MergeIntoServer(const std::vector<StoredProfile>& profiles, const std::string& connection) {
  TeamProfiles server(connection, kServerBudgetMs);
  // The connection string holds a password: it is never printed.
  if (!server.Open(kServerBudgetMs / 1000)) {
    std::fprintf(stderr, "MoveProfiles: cannot reach the server, or it has no profile table (see MakeProfileDb.exe)\n");
    return 1;
  }
  unsigned counts[3] = {};  // moved, merged, skipped
  bool written = server.Begin();
  for (std::size_t i = 0; written && i < profiles.size(); ++i) {
    const MergeOutcome outcome = server.Merge(profiles[i]);
    written = outcome != MergeOutcome::kFailed;
    if (written) ++counts[static_cast<int>(outcome)];
  }
  if (!written || !server.Commit()) {
    std::fprintf(stderr, "MoveProfiles: writing into the server failed; nothing was changed there\n");
    return 1;
  }
  std::printf("MoveProfiles: %u moved, %u merged, %u skipped\n", counts[0], counts[1], counts[2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '\0' || argv[2][0] == '\0') {
    std::fprintf(stderr, "usage: MoveProfiles.exe <source> <new-database | \"CONNECTION STRING\">\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string target = argv[2];
  const bool toServer = LooksLikeConnectionString(target);
  if (!toServer && GetFileAttributesW(GbkToWide(target).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return Fail("target already exists; it was left unchanged:", target);
  }
  ScopedCom com;  // ADO
  if (!DbOpen(source)) return Fail("cannot open the profile database", source);
  std::vector<StoredProfile> profiles;
  const bool read = ForEachProfile([&profiles](const StoredProfile& profile) {
    profiles.push_back(profile);
    return true;
  });
  DbClose();
  if (!read) return Fail("cannot read the profiles of", source);
  if (toServer) return MergeIntoServer(profiles, target);
  if (!CreateProfileDatabase(target)) return Fail("cannot create", target);
  const bool written = DbOpen(target) && WriteProfiles(profiles);
  DbClose();
  if (!written) {
    DeleteFileW(GbkToWide(target).c_str());
    return Fail("cannot write the profiles (nothing was kept) into", target);
  }
  std::printf("MoveProfiles: %u profiles moved\n", static_cast<unsigned>(profiles.size()));
  return 0;
}
