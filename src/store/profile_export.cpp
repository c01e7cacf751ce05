#include "store/profile_export.h"

#include <algorithm>
#include <cstdio>

#include "common/csv.h"
#include "platform/replacing_file.h"
#include "platform/text_convert.h"
#include "store/profile_store.h"

namespace {

// Texts are gathered in code page 936 and converted a chunk at a time on their way to the file.
constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kProgressEvery = 500;
constexpr std::size_t kColumns = 5;

// The columns in the order of the customer list: the profile's fields, then its key.
void AppendHeader(std::string& table) {
  const std::string names[kColumns] = {FieldName(ProfileField::kRemark), FieldName(ProfileField::kName),
                                       FieldName(ProfileField::kMobile), FieldName(ProfileField::kLog),
                                       "绝对识别值"};
  AppendCsvRecord(table, names, kColumns);
}

void AppendProfile(std::string& table, const StoredProfile& profile) {
  const std::string values[kColumns] = {profile.fields[0], profile.fields[1], profile.fields[2], profile.fields[3],
                                        profile.key};
  AppendCsvRecord(table, values, kColumns);
}

// Converts the gathered texts and writes them; the buffer is emptied.
bool WriteChunk(ReplacingFile& file, std::string& table) {
  // A zero byte would end the conversion early; no stored text holds one, but none may cut a chunk.
  table.erase(std::remove(table.begin(), table.end(), '\0'), table.end());
  const bool written = table.empty() || file.Write(GbkToUtf8(table));
  table.clear();
  return written;
}

}  // namespace

std::string DefaultExportFileName(int year, int month, int day) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  return std::string("用户画像-") + date + ".csv";
}

ExportResult ExportProfiles(const std::string& path, const ExportProgress& progress) {
  std::size_t total = 0;
  if (!CountProfiles(&total)) return ExportResult::kStoreUnreadable;
  ReplacingFile file;
  if (!file.Create(path) || !file.Write(kUtf8ByteOrderMark)) return ExportResult::kFolderUnwritable;
  std::string table;
  AppendHeader(table);
  std::size_t written = 0;
  bool writeFailed = false;
  const bool read = ForEachProfile([&](const StoredProfile& profile) {
    AppendProfile(table, profile);
    ++written;
    if (table.size() >= kChunkBytes && !WriteChunk(file, table)) {
      writeFailed = true;
      return false;
    }
    if (progress && written % kProgressEvery == 0) progress(written, std::max(total, written));
    return true;
  });
  if (writeFailed) return ExportResult::kFolderUnwritable;
  if (!read) return ExportResult::kStoreUnreadable;
  if (!WriteChunk(file, table)) return ExportResult::kFolderUnwritable;
  if (progress) progress(written, written);
  return file.Finish() ? ExportResult::kDone : ExportResult::kFileNotReplaced;
}
