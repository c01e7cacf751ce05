/*
 * Measures stalls of the constructing thread: its message-only window receives probes posted by a
 * second thread, and Proc records each probe's wait. Only one probe is outstanding at a time,
 * because the poster posts again only after Proc clears waiting_.
 */
#include "support/stall_probe.h"

#include <algorithm>

#include "support/wait.h"

namespace support {

namespace {

constexpr UINT kProbeMessage = WM_APP + 0x3A50;
constexpr DWORD kPause = 5;

}  // namespace

StallProbe::StallProbe() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Proc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ChatDockTestStallProbe";
  RegisterClassA(&windowClass);  // a second registration fails harmlessly
  window_ = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  // Stored before the poster starts, so Proc finds the probe for the first message.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  poster_ = std::thread([this] {
    while (!stop_) {
      if (!waiting_) {
        Sleep(kPause);
        Post();
      } else {
        Sleep(1);
      }
    }
  });
}

StallProbe::~StallProbe() {
  stop_ = true;
  poster_.join();
  DestroyWindow(window_);
}

void StallProbe::Post() {
  // The post time is set before waiting_, so a reader that sees waiting_ also gets this probe's
  // time.
  postedAt_ = Now() * 1000.0;
  waiting_ = true;
  PostMessageA(window_, kProbeMessage, 0, 0);
}

void StallProbe::Restart() {
  longest_ = 0;
  handled_ = 0;
}

double StallProbe::LongestWaitMs() const {
  double longest = longest_;
  if (waiting_) longest = std::max(longest, Now() * 1000.0 - postedAt_.load());
  return longest;
}

LRESULT CALLBACK StallProbe::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbeMessage) {
    auto* probe = reinterpret_cast<StallProbe*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (probe) {
      // The wait runs from post to handling, e.g. posted at 100 ms and handled at 160 ms gives 60
      // ms.
      probe->longest_ = std::max(probe->longest_.load(), Now() * 1000.0 - probe->postedAt_.load());
      ++probe->handled_;
      probe->waiting_ = false;
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace support
