// The ProfileStore on a database of 10,000 profiles, committing through the write-ahead log as the
// program does and, in turn with it, in place through the rollback journal: microseconds per
// keystroke's UpdateField (median and 99th percentile) and per known-contact switch as the tracking
// cycle runs it. Every edit is its own synced commit in both.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/text_convert.h"
#include "store/profile_store.h"
#include "support/bench_fixtures.h"
#include "support/bench_report.h"
#include "support/files.h"

namespace {

const int kProfiles = 10000;
const int kRounds = 4;

struct Samples {
  std::vector<double> keystroke;
  std::vector<double> knownSwitch;
  std::vector<double> newSwitch;
};

double Micros(const std::function<void()>& step) {
  const double start = support::WallMicros();
  step();
  return support::WallMicros() - start;
}

const std::string& ExistingKey(int i) {
  static std::vector<std::string> keys;
  if (keys.empty()) {
    for (int k = 0; k < kProfiles; ++k) keys.push_back(support::BenchProfileKey(k));
  }
  return keys[(i * 7919) % kProfiles];
}

// One round on the store as it is open now: keystrokes into the remark of one contact, known
// contacts switched to, and new contacts.
void MeasureRound(int round, Samples* samples) {
  const std::string typist = ExistingKey(round);
  std::string remark = "老客户，";
  for (int i = 0; i < 300; ++i) {
    remark += i % 2 ? "砍" : "a";
    samples->keystroke.push_back(Micros([&] { UpdateField(typist, ProfileField::kRemark, remark); }));
  }
  for (int i = 0; i < 60; ++i) {
    const std::string& key = ExistingKey(round * 100 + i + 17);
    // As the tracker switches to a known contact: the refused insert, its lookup, four reads.
    samples->knownSwitch.push_back(Micros([&] {
      InsertKey(key);
      for (ProfileField field : kProfileFields) ReadField(key, field);
    }));
  }
  static int next = kProfiles;
  for (int i = 0; i < 30; ++i) {
    const std::string key = support::BenchProfileKey(next++);
    // A new contact: its empty row, nothing else written.
    samples->newSwitch.push_back(Micros([&] { InsertKey(key); }));
  }
}

// The disk's own floor for a durable keystroke, measured in the same rounds: one page written to
// the end of a file and flushed to the disk (what a commit to the log does at least).
void MeasureFlushes(const std::string& path, std::vector<double>* samples) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string page(4096, 'x');
  for (int i = 0; i < 300; ++i) {
    samples->push_back(Micros([&] {
      DWORD written = 0;
      WriteFile(file, page.data(), static_cast<DWORD>(page.size()), &written, nullptr);
      FlushFileBuffers(file);
    }));
  }
  CloseHandle(file);
}

void PrintLine(const char* what, const std::vector<double>& logged, const std::vector<double>& inPlace) {
  std::printf("  %-44s %9.0f %9.0f %11.0f %11.0f\n", what, support::Median(logged), support::Percentile(logged, 0.99),
              support::Median(inPlace), support::Percentile(inPlace, 0.99));
}

}  // namespace

int main() {
  support::TempFolder top("chatdock-store-bench");
  const std::string logged = top.path() + "\\日志\\用户画像.mdb";
  const std::string inPlace = top.path() + "\\原地\\用户画像.mdb";
  for (const std::string* path : {&logged, &inPlace}) {
    support::MakeFolder(path->substr(0, path->find_last_of('\\')));
    const double start = support::WallMicros();
    if (!CreateProfileDatabase(*path) || !OpenStore(*path) || !support::FillOpenStore(0, kProfiles)) {
      std::fprintf(stderr, "cannot create the database\n");
      return 1;
    }
    CloseStore();
    std::printf("database of %d profiles filled in %.1f s\n", kProfiles, (support::WallMicros() - start) / 1e6);
  }
  Samples withLog, withJournal;
  std::vector<double> flushes;
  for (int round = 0; round < kRounds; ++round) {
    MeasureFlushes(top.path() + "\\flush.bin", &flushes);
    OpenStore(logged, StoreCommits::kLogged);
    MeasureRound(round, &withLog);
    CloseStore();
    OpenStore(inPlace, StoreCommits::kInPlace);
    MeasureRound(round, &withJournal);
    CloseStore();
  }
  const bool oneFile = !support::FileExists(logged + "-wal") && !support::FileExists(logged + "-shm");
  std::printf("microseconds per call, %d rounds measured in turn     write-ahead log      rollback journal\n", kRounds);
  std::printf("  %-44s %9s %9s %11s %11s\n", "", "median", "p99", "median", "p99");
  PrintLine("UpdateField, one keystroke in the remark", withLog.keystroke, withJournal.keystroke);
  PrintLine("known contact (INSERT + 5 SELECT)", withLog.knownSwitch, withJournal.knownSwitch);
  PrintLine("new contact (INSERT)", withLog.newSwitch, withJournal.newSwitch);
  std::printf("  %-44s %9.0f %9.0f\n", "the disk alone: 4 KB appended and flushed", support::Median(flushes),
              support::Percentile(flushes, 0.99));
  std::printf("UpdateField through the log costs %.2fx the disk's flush alone (medians, measured in turn)\n",
              support::Median(withLog.keystroke) / support::Median(flushes));
  std::printf("after CloseStore the logged database is one file again: %s\n", oneFile ? "yes" : "no");
  std::printf("UpdateField through the log costs %.2fx the rollback journal's (medians, measured in turn)\n",
              support::Median(withLog.keystroke) / support::Median(withJournal.keystroke));
  support::ReportTarget("UpdateField per keystroke, median", support::Median(withLog.keystroke) / 1000, "<=", 0.5,
                        " ms");
  support::ReportTarget("UpdateField per keystroke, 99th percentile", support::Percentile(withLog.keystroke, 0.99) / 1000,
                        "<=", 3, " ms");
  support::ReportTarget("known-contact switch, median", support::Median(withLog.knownSwitch) / 1000, "<=", 3, " ms");
  return 0;
}
