#include "library/library_search.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "library/search_rules.h"

namespace {

// Generations are counted across the process, so a worker left from a window that has gone can
// never pass for a search of a later window.
std::atomic<unsigned> g_generation{0};
std::atomic<int> g_liveWorkers{0};

// Matches reported in one message to the window: small enough that the window never stalls on
// one batch, large enough that the messages cost little.
constexpr std::size_t kBatchSize = 256;

void RunSearch(unsigned generation, std::string keyword, std::string kindFilter,
               std::shared_ptr<const std::vector<LibraryEntry>> entries, SearchBatchReport report) {
  const auto stale = [generation] { return g_generation.load() != generation; };
  std::vector<LibraryEntry> batch;
  bool going = true;
  for (const LibraryEntry& entry : *entries) {
    if (stale()) {
      going = false;
      break;
    }
    if (!RowMatchesSearch(entry.title, entry.kind, keyword, kindFilter)) continue;
    batch.push_back(entry);
    if (batch.size() == kBatchSize) {
      going = report(generation, batch, false);
      batch.clear();
      if (!going) break;
    }
  }
  if (going && !stale()) report(generation, batch, true);
  --g_liveWorkers;
}

}  // namespace

unsigned LibrarySearch::Start(const std::string& keyword, const std::string& kindFilter,
                              std::shared_ptr<const std::vector<LibraryEntry>> entries, SearchBatchReport report) {
  latest_ = ++g_generation;
  running_ = true;
  ++g_liveWorkers;
  try {
    std::thread(RunSearch, latest_, keyword, kindFilter, std::move(entries), std::move(report)).detach();
  } catch (const std::system_error&) {
    --g_liveWorkers;
    running_ = false;
  }
  return latest_;
}

void LibrarySearch::Cancel() {
  latest_ = ++g_generation;
  running_ = false;
}

bool LibrarySearch::IsLatest(unsigned generation) const { return generation == latest_; }

void LibrarySearch::Finished(unsigned generation) {
  if (IsLatest(generation)) running_ = false;
}

int LiveSearchWorkers() { return g_liveWorkers.load(); }
