// MoveProfiles.exe <access.mdb> <new-database>: copies every profile of an earlier
// installation's Access database (read through ADO and the Jet 4.0 provider) into a new SQLite
// profile database. It never overwrites: an existing target is left exactly as it is, and a
// target whose writing failed is removed again, so a half-moved database is never left behind.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/text_convert.h"
#include "platform/database.h"
#include "platform/scoped.h"
#include "store/profile_store.h"

namespace {

const char* const kColumns[] = {"绝对识别值", "备注", "姓名", "手机", "记录"};

int Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "MoveProfiles: %s %s\n", what, path.c_str());
  return 1;
}

bool WriteRows(const std::vector<std::vector<std::string>>& rows) {
  if (!DbExecute("begin")) return false;
  for (const std::vector<std::string>& row : rows) {
    if (!InsertKey(kProfileTable, kProfileKeyField, row[0])) return false;
    for (std::size_t i = 1; i < row.size(); ++i) {
      // Empty and NULL read alike; leaving the field NULL keeps the row as it was.
      if (!row[i].empty() && !UpdateField(kProfileTable, kColumns[i], kProfileKeyField, row[0], row[i])) return false;
    }
  }
  return DbExecute("commit") &&
         DbQueryFirstRowField("select count(*) as n from 用户画像", "n").value == std::to_string(rows.size());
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
  std::vector<std::vector<std::string>> rows;
  const bool read = DbForEachRow("select * from 用户画像",
                                 std::vector<std::string>(std::begin(kColumns), std::end(kColumns)),
                                 [&rows](const std::vector<std::string>& values) {
                                   rows.push_back(values);
                                   return true;
                                 });
  DbClose();
  if (!read) return Fail("cannot read the profiles of", source);
  if (!DbCreateProfileDatabase(target)) return Fail("cannot create", target);
  const bool written = DbOpen(target) && WriteRows(rows);
  DbClose();
  if (!written) {
    DeleteFileW(GbkToWide(target).c_str());
    return Fail("cannot write the profiles (nothing was kept) into", target);
  }
  std::printf("MoveProfiles: %u profiles moved\n", static_cast<unsigned>(rows.size()));
  return 0;
}
