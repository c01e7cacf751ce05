#pragma once
#include <chrono>

// One pass of the message pump: dispatch every message waiting in the thread's queue, no waiting.
void PumpMessagesOnce();

// The same pass, asking the queue first whether anything waits at all: under Wine a PeekMessage
// that finds the queue empty costs several times more than the question, and a scan of a large
// library folder makes one pass per file.
void PumpMessagesIfWaiting();

// A pump pass for a loop that makes one per item (a scan of a large folder makes one per file):
// the pass asks the queue only when `interval` has gone by since its last question. Under Wine the
// question itself is a round trip to Wine's server process, dearer than the scan's own work per
// file; a look at the clock is not, and the windows still answer within the interval.
class PacedMessagePump {
 public:
  explicit PacedMessagePump(std::chrono::microseconds interval = std::chrono::milliseconds(4))
      : interval_(interval) {}
  void Pass();

 private:
  std::chrono::microseconds interval_;
  std::chrono::steady_clock::time_point lastLook_{};
};

// Keeps dispatching messages for at least `milliseconds`, sleeping only while the queue is empty.
void PumpMessagesFor(unsigned milliseconds);
