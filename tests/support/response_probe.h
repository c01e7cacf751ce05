#pragma once
// How long another process's window kept a message waiting: a thread of the probe's own sends
// WM_NULL to the window again and again, a few milliseconds apart, and keeps the longest time a
// send took to be answered. The other process's thread answers only between its messages, so the
// longest answer is how long it did not answer the user.
#include <windows.h>

#include <atomic>
#include <thread>

namespace support {

class ResponseProbe {
 public:
  explicit ResponseProbe(HWND window);
  ~ResponseProbe();
  ResponseProbe(const ResponseProbe&) = delete;
  ResponseProbe& operator=(const ResponseProbe&) = delete;

  double LongestAnswerMs() const { return longest_; }
  int answered() const { return answered_; }

 private:
  void Run();
  HWND window_;
  std::atomic<bool> stop_{false};
  std::atomic<double> longest_{0};
  std::atomic<int> answered_{0};
  std::thread sender_;
};

}  // namespace support
