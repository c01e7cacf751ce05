#pragma once
// The keyword search of the library on a worker thread. Every search has a generation number;
// starting a search makes every older one stale, and a stale search stops by itself before it
// reports another batch. The window that shows the results compares the generation of each batch
// with the latest one on its own thread, so no result of an older keyword is ever shown after a
// newer one, and nobody ever waits for a worker.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/library_entry.h"

using SearchBatchReport = std::function<bool(unsigned generation, const std::vector<LibraryEntry>& matches, bool last)>;

class LibrarySearch {
 public:
  // Starts a search for `keyword` (of kind `kindFilter`, "全部" for any) in `entries` (the main
  // list's entries, top down, taken on the caller's thread). The worker hands the matches, in the
  // order of `entries`, in batches to `report` on its own thread, the last batch marked; it stops
  // as soon as `report` returns false or the search has gone stale. Returns the search's generation.
  unsigned Start(const std::string& keyword, const std::string& kindFilter,
                 std::shared_ptr<const std::vector<LibraryEntry>> entries, SearchBatchReport report);

  // Makes every running search stale (an emptied keyword, a closing window).
  void Cancel();

  bool IsLatest(unsigned generation) const;

  // Whether the latest search has not yet delivered its last batch (the window says so).
  bool Running() const { return running_; }
  void Finished(unsigned generation);

 private:
  unsigned latest_ = 0;
  bool running_ = false;
};

// Workers still running in this process, stale ones included (tests wait for them to end).
int LiveSearchWorkers();
