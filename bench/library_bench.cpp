// The library on a shown QuickInputWindow with 1,000 and 10,000 files: the median time of a
// refresh of the main list, and of a keyword change up to the finished search list, together
// with the longest time a message posted to the GUI thread meanwhile waited for its handling.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_pump.h"
#include "app/quick_input_window.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

constexpr int kSamples = 7;

double NowMs() { return support::Now() * 1000.0; }

// A thread of its own posts a probe message to a window of the GUI thread, the next one 5 ms after
// the last was handled; the longest wait of a probe for its handling is how long the windows did not
// respond to the user.
constexpr UINT kProbe = WM_APP + 50;
std::atomic<double> g_probePostedAt{0};
std::atomic<bool> g_probeHandled{true};
std::atomic<bool> g_probeStop{false};
double g_longestWait = 0;
HWND g_probeWindow = nullptr;

LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    g_longestWait = std::max(g_longestWait, NowMs() - g_probePostedAt.load());
    g_probeHandled = true;
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void ProbeLoop() {
  while (!g_probeStop) {
    if (g_probeHandled) {
      Sleep(5);
      g_probeHandled = false;
      g_probePostedAt = NowMs();
      PostMessageA(g_probeWindow, kProbe, 0, 0);
    } else {
      Sleep(1);
    }
  }
}

void StartGapWatch() { g_longestWait = 0; }

double EndGapWatch() {
  // A probe still waiting counts with its wait so far.
  if (!g_probeHandled) g_longestWait = std::max(g_longestWait, NowMs() - g_probePostedAt.load());
  return g_longestWait;
}

struct Figures {
  double medianMs;
  double longestGapMs;  // the longest over all samples
};

Figures Measure(const std::function<void()>& setUp, const std::function<void()>& step) {
  std::vector<double> times;
  double longestGap = 0;
  for (int i = 0; i < kSamples; ++i) {
    setUp();
    StartGapWatch();
    const double start = NowMs();
    step();
    times.push_back(NowMs() - start);
    longestGap = std::max(longestGap, EndGapWatch());
  }
  std::nth_element(times.begin(), times.begin() + kSamples / 2, times.end());
  return {times[kSamples / 2], longestGap};
}

using support::RemoveTree;

// A resource folder with `count` entries spread over the three folders; titles are made of a
// serial number and four characters out of "a", "b", "c", "中", "文".
std::string MakeLibrary(int count) {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  const std::string root = std::string(base) + "chatdock-library-bench-" + std::to_string(GetCurrentProcessId());
  RemoveTree(root);
  CreateDirectoryA(root.c_str(), nullptr);
  const std::string resources = root + "\\资源";
  CreateDirectoryA(resources.c_str(), nullptr);
  const char* const folders[] = {"\\文本\\", "\\图片\\", "\\视频\\"};
  const char* const extensions[] = {".txt", ".png", ".mp4"};
  for (const char* folder : folders) CreateDirectoryA((resources + folder).c_str(), nullptr);
  std::mt19937 random(7);
  const char* const pieces[] = {"a", "b", "c", "中", "文"};
  for (int i = 0; i < count; ++i) {
    std::string title = std::to_string(i);
    for (int n = 0; n < 4; ++n) title += pieces[random() % 5];
    const int kind = i % 3;
    HANDLE file = CreateFileA((resources + folders[kind] + title + extensions[kind]).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
  return root;
}

HWND g_window = nullptr;

int RowCount(QuickControl list) {
  return static_cast<int>(SendMessageA(QuickInputControl(g_window, list), LVM_GETITEMCOUNT, 0, 0));
}

void SetKeyword(const char* keyword) { SetWindowTextA(QuickInputControl(g_window, QuickControl::SearchBox), keyword); }

// Dispatches messages until the latest search has finished.
void WaitForSearch() {
  while (SearchRunning(g_window)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    PumpMessagesOnce();
  }
}

}  // namespace

int main() {
  WNDCLASSA probeClass = {};
  probeClass.lpfnWndProc = ProbeProc;
  probeClass.hInstance = GetModuleHandleA(nullptr);
  probeClass.lpszClassName = "LibraryBenchProbe";
  RegisterClassA(&probeClass);
  g_probeWindow = CreateWindowExA(0, probeClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
  std::thread prober(ProbeLoop);
  std::printf("%-7s %-24s %10s %22s %7s\n", "files", "operation", "median ms", "longest message wait ms", "rows");
  for (int count : {1000, 10000}) {
    const std::string root = MakeLibrary(count);
    QuickInputLinks links;
    links.appDir = root;
    HWND window = g_window = CreateQuickInputWindow(links);
    if (!window) {
      std::printf("the window could not be created\n");
      return 1;
    }
    const Figures refresh = Measure([] {}, [window] { RefreshMainList(window); });
    std::printf("%-7d %-24s %10.1f %22.1f %7d\n", count, "RefreshMainList", refresh.medianMs, refresh.longestGapMs,
                RowCount(QuickControl::MainList));
    for (const char* keyword : {"a", "ab", "中文", "zz"}) {
      const Figures search = Measure(
          [] {
            SetKeyword("");
            PumpMessagesOnce();
          },
          [keyword] {
            SetKeyword(keyword);
            WaitForSearch();
          });
      const std::string what = std::string("search '") + keyword + "'";
      std::printf("%-7d %-24s %10.1f %22.1f %7d\n", count, what.c_str(), search.medianMs, search.longestGapMs,
                  RowCount(QuickControl::SearchList));
    }
    DestroyWindow(window);
    RemoveTree(root);
  }
  g_probeStop = true;
  prober.join();
  return 0;
}
