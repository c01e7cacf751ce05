// The ProfileStore's operations on a database of 10,000 profiles: median microseconds per call,
// and per contact switch as the tracking cycle runs it. Every edit is its own committed statement.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/text_convert.h"
#include "platform/database.h"
#include "platform/hash.h"
#include "store/profile_store.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

const int kProfiles = 10000;

double Now() { return support::Now() * 1e6; }  // microseconds

// Median microseconds of `samples` runs of `step(i)`.
double MedianMicros(int samples, const std::function<void(int)>& step) {
  std::vector<double> times;
  times.reserve(samples);
  for (int i = 0; i < samples; ++i) {
    const double start = Now();
    step(i);
    times.push_back(Now() - start);
  }
  std::nth_element(times.begin(), times.begin() + samples / 2, times.end());
  return times[samples / 2];
}

// Keys as the capturing messengers make them, hashed before any timing starts.
std::vector<std::string> MakeKeys(int count) {
  std::vector<std::string> keys;
  keys.reserve(count);
  for (int i = 0; i < count; ++i) keys.push_back(Md5Hex("contact " + std::to_string(i)));
  return keys;
}

std::string LogOf(int i) {
  // A dated log of a few KB, as the profile panel writes it.
  std::string log;
  for (int day = 1; log.size() < 3000; ++day) {
    log += "2024-05-" + std::to_string(day % 28 + 1) + " 1" + std::to_string(i % 10) +
           ":30:00\r\n客户询问发货时间和退换货规则，已答复：当天下午四点前付款当天发顺丰，七天无理由退换。\r\n";
  }
  return log;
}

bool Update(const std::string& key, ProfileField field, const std::string& value) {
  return UpdateField(key, field, value);
}

void RemoveTree(const std::wstring& path) { support::RemoveTree(WideToGbk(path)); }

}  // namespace

int main() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring top = std::wstring(temp) + GbkToWide("画像基准 ") + std::to_wstring(GetCurrentProcessId());
  RemoveTree(top);
  CreateDirectoryW(top.c_str(), nullptr);
  CreateDirectoryW((top + GbkToWide("\\资源")).c_str(), nullptr);
  const std::string path = WideToGbk(top) + "\\资源\\用户画像.mdb";
  if (!CreateProfileDatabase(path) || !OpenStore(path)) {
    std::fprintf(stderr, "cannot create the database\n");
    return 1;
  }

  // Filling runs in one transaction: 50,000 separately committed statements would take minutes
  // and measure nothing the program does.
  const std::vector<std::string> keys = MakeKeys(kProfiles + 1000);
  auto KeyOf = [&](int i) -> const std::string& { return keys[i]; };
  const double fillStart = Now();
  DbExecute("begin");
  for (int i = 0; i < kProfiles; ++i) {
    const std::string key = KeyOf(i);
    InsertKey(key);
    Update(key, ProfileField::kRemark, "老客户，喜欢砍价，第" + std::to_string(i) + "号");
    Update(key, ProfileField::kName, "张三" + std::to_string(i));
    Update(key, ProfileField::kMobile, "138" + std::to_string(10000000 + i));
    Update(key, ProfileField::kLog, LogOf(i));
  }
  DbExecute("commit");
  const double fillSeconds = (Now() - fillStart) / 1e6;
  const std::string rows = DbQueryFirstRowField("select count(*) as n from 用户画像", "n").value;

  int next = kProfiles;
  auto existing = [&](int i) -> const std::string& { return KeyOf((i * 7919) % kProfiles); };

  const double insertNew = MedianMicros(200, [&](int) { InsertKey(KeyOf(next++)); });
  const double insertKnown =
      MedianMicros(1000, [&](int i) { InsertKey(existing(i)); });
  const double readRemark =
      MedianMicros(1000, [&](int i) { ReadField(existing(i), ProfileField::kRemark); });
  const double readLog =
      MedianMicros(1000, [&](int i) { ReadField(existing(i), ProfileField::kLog); });
  const double updateRemark =
      MedianMicros(200, [&](int i) { Update(existing(i), ProfileField::kRemark, "老客户，喜欢砍价" + std::to_string(i)); });
  const std::string longLog = LogOf(1) + "2024-06-01 09:00:00\r\n追加一条记录\r\n";
  const double updateLog = MedianMicros(200, [&](int i) { Update(existing(i), ProfileField::kLog, longLog); });

  // A known contact: the insert is rejected, then each field is read, shown and stored back.
  const double switchKnown = MedianMicros(100, [&](int i) {
    const std::string key = existing(i + 5000);
    InsertKey(key);
    for (ProfileField field : kProfileFields) Update(key, field, ReadField(key, field));
  });
  // A new contact: the insert succeeds and the four emptied boxes are stored.
  const double switchNew = MedianMicros(100, [&](int) {
    const std::string key = KeyOf(next++);
    InsertKey(key);
    for (ProfileField field : kProfileFields) Update(key, field, "");
  });
  CloseStore();

  WIN32_FILE_ATTRIBUTE_DATA attributes = {};
  GetFileAttributesExW(GbkToWide(path).c_str(), GetFileExInfoStandard, &attributes);
  std::printf("profile store over SQLite: %s rows, file %.1f MB, filled in %.1f s\n", rows.c_str(),
              attributes.nFileSizeLow / 1048576.0, fillSeconds);
  std::printf("median microseconds per call\n");
  std::printf("  InsertKey, new key             %10.1f\n", insertNew);
  std::printf("  InsertKey, existing (rejected) %10.1f\n", insertKnown);
  std::printf("  ReadField, remark              %10.1f\n", readRemark);
  std::printf("  ReadField, log of %u bytes   %10.1f\n", static_cast<unsigned>(LogOf(0).size()), readLog);
  std::printf("  UpdateField, remark            %10.1f\n", updateRemark);
  std::printf("  UpdateField, log of %u bytes %10.1f\n", static_cast<unsigned>(longLog.size()), updateLog);
  std::printf("median microseconds per contact switch\n");
  std::printf("  known contact (INSERT + 4 SELECT + 4 UPDATE) %10.1f\n", switchKnown);
  std::printf("  new contact (INSERT + 4 UPDATE)              %10.1f\n", switchNew);

  RemoveTree(top);
  return 0;
}
