// The library on a shown QuickInputWindow with 1,000 and 10,000 files: a refresh of the main list,
// measured in turn with the way the list used to be filled (a list keeping its rows' texts, each
// row inserted at the top of the sorting list, a pump pass per file of the scan), and a keystroke in the keyword box up to the finished search list; beside each
// the longest time a message posted to the GUI thread meanwhile waited for its handling.
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/library_list_view.h"
#include "app/quick_input_window.h"
#include "library/library_listing.h"
#include "platform/message_pump.h"
#include "support/bench_fixtures.h"
#include "support/bench_report.h"
#include "support/files.h"

namespace {

constexpr int kSamples = 7;

double NowMs() { return support::WallMicros() / 1000.0; }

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

// A probe posted during the last operation is handled first: its wait belongs to that operation.
void StartGapWatch() {
  while (!g_probeHandled) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    PumpMessagesOnce();
  }
  g_longestWait = 0;
}

double EndGapWatch() {
  // A probe still waiting counts with its wait so far.
  if (!g_probeHandled) g_longestWait = std::max(g_longestWait, NowMs() - g_probePostedAt.load());
  return g_longestWait;
}

struct Figures {
  double medianMs = 0;
  double cpuMs = 0;         // median CPU time of the GUI thread
  double longestGapMs = 0;  // the longest over all samples
};

// Samples of several operations taken in turn, so a change in the machine's load meets all alike.
std::vector<Figures> MeasureInTurn(const std::vector<std::pair<std::function<void()>, std::function<void()>>>& steps) {
  std::vector<std::vector<double>> times(steps.size()), cpu(steps.size());
  std::vector<Figures> figures(steps.size());
  for (int i = 0; i < kSamples; ++i) {
    for (std::size_t s = 0; s < steps.size(); ++s) {
      if (steps[s].first) steps[s].first();
      StartGapWatch();
      const double start = NowMs();
      const double cpuStart = support::ThreadCpuMicros();
      steps[s].second();
      times[s].push_back(NowMs() - start);
      cpu[s].push_back((support::ThreadCpuMicros() - cpuStart) / 1000.0);
      figures[s].longestGapMs = std::max(figures[s].longestGapMs, EndGapWatch());
    }
  }
  for (std::size_t s = 0; s < steps.size(); ++s) {
    figures[s].medianMs = support::Median(times[s]);
    figures[s].cpuMs = support::Median(cpu[s]);
  }
  return figures;
}

HWND g_window = nullptr;
HWND g_formerList = nullptr;  // a list keeping its rows' texts, where the main list is

double OwnWorkingSetMb() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

HWND List(QuickControl list) { return QuickInputControl(g_window, list); }
int RowCount(QuickControl list) { return static_cast<int>(SendMessageA(List(list), LVM_GETITEMCOUNT, 0, 0)); }

// The main list filled as it used to be: the same scan with its pump pass per file, then each row
// inserted with an empty first cell at the top of the sorting list and its cells written after.
void RefreshTheFormerWay(const std::string& resourceDir) {
  const HWND list = g_formerList;
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  const std::vector<LibraryEntry> entries = ListLibrary(resourceDir, PumpMessagesOnce);
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) InsertRowAtTop(list, *entry);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void SetKeyword(const char* keyword) { SetWindowTextA(List(QuickControl::SearchBox), keyword); }

// Dispatches messages until the latest search has finished.
void WaitForSearch() {
  while (SearchRunning(g_window)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    PumpMessagesOnce();
  }
}

void PrintRow(int files, const std::string& what, const Figures& figures, int rows) {
  std::printf("%-7d %-30s %10.1f %10.1f %24.1f %7d\n", files, what.c_str(), figures.medianMs, figures.cpuMs,
              figures.longestGapMs, rows);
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
  std::printf("%-7s %-30s %10s %10s %24s %7s\n", "files", "operation", "median ms", "CPU ms", "longest message wait ms",
              "rows");
  Figures refresh, former, searchA;
  for (int count : {1000, 10000}) {
    support::TempFolder root("chatdock-library-bench");
    const std::string resourceDir = root.path() + "\\资源";
    if (!support::MakeFolder(resourceDir) || !support::FillLibrary(resourceDir, count)) {
      std::printf("the library could not be made\n");
      return 1;
    }
    QuickInputLinks links;
    links.appDir = root.path();
    const double before = OwnWorkingSetMb();
    const double listedAt = [&] {
      const std::vector<LibraryEntry> listed = ListLibrary(resourceDir);
      return OwnWorkingSetMb();
    }();
    HWND window = g_window = CreateQuickInputWindow(links);
    RECT mainRect = {};
    GetWindowRect(List(QuickControl::MainList), &mainRect);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&mainRect), 2);
    g_formerList = CreateLibraryList(window, 9000, mainRect.left, mainRect.top, mainRect.right - mainRect.left,
                                     mainRect.bottom - mainRect.top, nullptr);
    std::printf("%-7d working set: %.1f MB before, %.1f MB with the listing alone, %.1f MB with the window filled\n",
                count, before, listedAt, OwnWorkingSetMb());
    if (!window) {
      std::printf("the window could not be created\n");
      return 1;
    }
    const std::vector<Figures> refreshes = MeasureInTurn({
        {nullptr, [window] { RefreshMainList(window); }},
        {nullptr, [&resourceDir] { RefreshTheFormerWay(resourceDir); }},
    });
    RefreshMainList(window);
    PrintRow(count, "RefreshMainList", refreshes[0], RowCount(QuickControl::MainList));
    PrintRow(count, "  the former way of filling", refreshes[1],
             static_cast<int>(SendMessageA(g_formerList, LVM_GETITEMCOUNT, 0, 0)));
    // Where a refresh's time goes.
    std::vector<LibraryEntry> listed;
    const auto pumpPass = [] {
      PumpMessagesIfWaiting();
      return true;
    };
    const HWND mainList = List(QuickControl::MainList);
    const auto shared = std::make_shared<const std::vector<LibraryEntry>>(ListLibrary(resourceDir));
    const std::vector<Figures> parts = MeasureInTurn({
        {nullptr, [&] { listed = ListLibrary(resourceDir, PumpMessagesOnce); }},
        {nullptr, [&] { listed = ListLibrary(resourceDir, PumpMessagesIfWaiting); }},
        {nullptr,
         [&] {
           PacedMessagePump pump;
           listed = ListLibrary(resourceDir, [&pump] { pump.Pass(); });
         }},
        {nullptr, [&] { listed = ListLibrary(resourceDir); }},
        {nullptr, [&] { EmptyLibraryList(g_formerList); }},
        {nullptr, [&] { InsertRowsAtTop(g_formerList, listed, pumpPass); }},
        {nullptr, [&] { ShowLibraryRows(mainList, shared); }},
    });
    PrintRow(count, "  scan with a pump pass per file", parts[0], 0);
    PrintRow(count, "  scan, pass only if a message waits", parts[1], 0);
    PrintRow(count, "  scan, pass asks every 4 ms (now)", parts[2], 0);
    PrintRow(count, "  scan alone", parts[3], 0);
    PrintRow(count, "  emptying a list of texts", parts[4], 0);
    PrintRow(count, "  filling it again, in steps", parts[5],
             static_cast<int>(SendMessageA(g_formerList, LVM_GETITEMCOUNT, 0, 0)));
    PrintRow(count, "  showing the rows in the main list (now)", parts[6], RowCount(QuickControl::MainList));
    for (const char* keyword : {"a", "ab", "中文", "zz"}) {
      const Figures search = MeasureInTurn({{[] {
                                                SetKeyword("");
                                                PumpMessagesOnce();
                                              },
                                              [keyword] {
                                                SetKeyword(keyword);
                                                WaitForSearch();
                                              }}})[0];
      PrintRow(count, std::string("search '") + keyword + "'", search, RowCount(QuickControl::SearchList));
      if (count == 10000 && std::string(keyword) == "a") searchA = search;
    }
    if (count == 10000) {
      refresh = refreshes[0];
      former = refreshes[1];
    }
    ReleaseLibraryList(g_formerList);
    DestroyWindow(window);
  }
  g_probeStop = true;
  prober.join();
  support::ReportTarget("RefreshMainList at 10,000 files / the former way of filling", refresh.medianMs / former.medianMs,
                        "<=", 0.35, "x");
  support::ReportTarget("RefreshMainList at 10,000 files (or, on this machine)", refresh.medianMs, "<=", 400, " ms");
  support::ReportTarget("RefreshMainList at 10,000 files, longest GUI stall", refresh.longestGapMs, "<=", 50, " ms");
  support::ReportTarget("keystroke to final search list, 10,000 files ('a')", searchA.medianMs, "<=", 60, " ms");
  support::ReportTarget("search at 10,000 files, longest GUI stall", searchA.longestGapMs, "<=", 30, " ms");
  return 0;
}
