/*
 * Measures another process's responsiveness from a thread started in the constructor and stopped
 * and joined in the destructor; the getters read atomics that this thread updates.
 */
#include "support/response_probe.h"

namespace support {
namespace {

constexpr UINT kGiveUpMs = 5000;
constexpr DWORD kPauseMs = 5;  // between two probes: the probe's cadence, not a wait for a result

double NowMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

ResponseProbe::ResponseProbe(HWND window) : window_(window), sender_([this] { Run(); }) {}

ResponseProbe::~ResponseProbe() {
  stop_ = true;
  sender_.join();
}

void ResponseProbe::Run() {
  while (!stop_) {
    const double sent = NowMs();
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, kGiveUpMs, &result) != 0;
    // A send that times out counts as the full 5000 ms.
    const double took = answered ? NowMs() - sent : kGiveUpMs;
    if (took > longest_) longest_ = took;
    // The thread ends early once the window is gone, since every later send would fail too.
    if (!answered && !IsWindow(window_)) return;
    ++answered_;
    Sleep(kPauseMs);
  }
}

}  // namespace support
