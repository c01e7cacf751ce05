#pragma once
// How long the calling (GUI) thread kept a message waiting: a thread of the probe's own posts a
// probe message to a window of the calling thread, the next one a few milliseconds after the last
// was handled, and the longest wait of a probe for its handling is how long the thread did not
// answer the user. The calling thread must dispatch messages for the probes to be handled.
#include <windows.h>

#include <atomic>
#include <thread>

namespace support {

class StallProbe {
 public:
  StallProbe();
  ~StallProbe();
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;

  // Forgets the waits so far.
  void Restart();
  // The longest wait since the start or the last Restart, in milliseconds; a probe still waiting
  // counts with its wait so far.
  double LongestWaitMs() const;
  // Probes handled since the start or the last Restart.
  int handled() const { return handled_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Post();
  HWND window_ = nullptr;
  std::atomic<double> postedAt_{0};
  std::atomic<bool> waiting_{false};
  std::atomic<bool> stop_{false};
  std::atomic<double> longest_{0};
  std::atomic<int> handled_{0};
  std::thread poster_;
};

}  // namespace support
