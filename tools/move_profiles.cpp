// MoveProfiles.exe <access.mdb> <new-database>: copies every profile of an earlier
// installation's Access database (read through ADO and the Jet 4.0 provider) into a new SQLite
// profile database. It never overwrites: an existing target is left exactly as it is, and a
// target whose writing failed is removed again, so a half-moved database is never left behind.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text_convert.h"
#include "platform/database.h"
#include "platform/scoped.h"
#include "store/profile_store.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] == '\0' || argv[2][0] == '\0') {
    std::fprintf(stderr, "usage: MoveProfiles.exe <access.mdb> <new-database>\n");
    return 2;
  }
  const std::string source = argv[1];
  const std::string target = argv[2];
  if (GetFileAttributesW(GbkToWide(target).c_str()) != INVALID_FILE_ATTRIBUTES) {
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
