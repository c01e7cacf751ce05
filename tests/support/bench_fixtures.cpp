#include "support/bench_fixtures.h"

#include <windows.h>

#include <random>

#include "platform/database.h"
#include "platform/hash.h"
#include "store/profile_store.h"
#include "support/files.h"

namespace support {

bool FillLibrary(const std::string& resourceDir, int count) {
  const char* const folders[] = {"\\文本\\", "\\图片\\", "\\视频\\"};
  const char* const extensions[] = {".txt", ".png", ".mp4"};
  for (const char* folder : folders) CreateDirectoryA((resourceDir + folder).c_str(), nullptr);
  std::mt19937 random(7);
  const char* const pieces[] = {"a", "b", "c", "中", "文"};
  for (int i = 0; i < count; ++i) {
    std::string title = std::to_string(i);
    for (int n = 0; n < 4; ++n) title += pieces[random() % 5];
    const int kind = i % 3;
    if (!WriteWholeFile(resourceDir + folders[kind] + title + extensions[kind], std::string())) return false;
  }
  return true;
}

std::string BenchProfileKey(int i) { return Md5Hex("contact " + std::to_string(i)); }

std::string BenchProfileLog(int i) {
  std::string log;
  for (int day = 1; log.size() < 3000; ++day) {
    log += "2024-05-" + std::to_string(day % 28 + 1) + " 1" + std::to_string(i % 10) +
           ":30:00\r\n客户询问发货时间和退换货规则，已答复：当天下午四点前付款当天发顺丰，七天无理由退换。\r\n";
  }
  return log;
}

bool FillOpenStore(int first, int count) {
  if (!DbExecute("begin")) return false;
  bool ok = true;
  for (int i = first; i < first + count; ++i) {
    const std::string key = BenchProfileKey(i);
    ok = InsertKey(key) == InsertResult::kAdded && UpdateField(key, ProfileField::kRemark, "老客户，喜欢砍价，第" + std::to_string(i) + "号") &&
         UpdateField(key, ProfileField::kName, "张三" + std::to_string(i)) &&
         UpdateField(key, ProfileField::kMobile, "138" + std::to_string(10000000 + i)) &&
         UpdateField(key, ProfileField::kLog, BenchProfileLog(i)) && ok;
  }
  return DbExecute("commit") && ok;
}

}  // namespace support
