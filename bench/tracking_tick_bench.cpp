// One tracking tick with a WeChat stand-in under the pointer: median CPU time per tick while the
// contact stays the same and while it switches on every tick, and the same against one bare
// CaptureRegion of that window. A tick's floor is two captures (the picture box and the key).
//
// The thread's CPU clock ticks coarsely (10 ms under Wine, 15.6 ms on Windows), so every sample
// is a batch of calls (about 300 ms of them) divided by its length; the figure is the median
// over the batches. Wall time is printed beside it: under Wine much of a capture's work is done
// by the X server, and a switch waits for the database's writes to reach the disk.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/standin_control.h"
#include "support/tracking_fixture.h"
#include "platform/capture.h"
#include "platform/hash.h"
#include "platform/windows_query.h"
#include "app/profile_window.h"
#include "platform/picture_box.h"
#include "platform/region_picture.h"

namespace {

constexpr int kBatches = 15;
constexpr double kBatchWallMicros = 300000;  // long enough for 30 steps of the coarsest CPU clock
double ThreadCpuMicros() {
  FILETIME creation, exit, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user)) return 0;
  const auto toMicros = [](const FILETIME& time) {
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 10.0;
  };
  return toMicros(kernel) + toMicros(user);
}

double WallMicros() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1e6 / frequency;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Figure {
  double cpu;   // median CPU microseconds per call
  double wall;  // median wall microseconds per call
};

// `step(i)` for i over every call; batches as long as kBatchWallMicros, after one of warming up
// that also finds how many calls make a batch.
Figure Measure(const std::function<void(int)>& step) {
  int call = 0;
  int batchLength = 0;
  const double warmStart = WallMicros();
  while (WallMicros() - warmStart < kBatchWallMicros || batchLength < 2) {
    step(call++);
    ++batchLength;
  }
  std::vector<double> cpu;
  std::vector<double> wall;
  for (int batch = 0; batch < kBatches; ++batch) {
    const double cpuStart = ThreadCpuMicros();
    const double wallStart = WallMicros();
    for (int i = 0; i < batchLength; ++i) step(call++);
    wall.push_back((WallMicros() - wallStart) / batchLength);
    cpu.push_back((ThreadCpuMicros() - cpuStart) / batchLength);
  }
  return Figure{Median(cpu), Median(wall)};
}

POINT InsideClient(HWND window) {
  POINT point = {100, 90};  // outside every capture region
  ClientToScreen(window, &point);
  return point;
}

bool StartWeChat(standin::Process& process, const std::string& folder, int top, unsigned color) {
  CreateDirectoryA(folder.c_str(), nullptr);
  standin::Options options;
  options.exeName = "WeChat.exe";
  options.className = "WeChatMainWndForPC";
  options.title = "微信";
  options.x = 340;
  options.y = top;
  options.width = 740;
  options.height = 170;
  options.color = color;
  return process.Start(folder, options);
}

void Print(const char* what, const Figure& figure, const Figure& capture) {
  std::printf("%-44s %9.0f us CPU  %9.0f us wall  %5.2f captures (CPU)  %5.2f captures (wall)\n", what, figure.cpu,
              figure.wall, capture.cpu > 0 ? figure.cpu / capture.cpu : 0.0,
              capture.wall > 0 ? figure.wall / capture.wall : 0.0);
}

}  // namespace

int main() {
  tracking_test::TrackerHarness harness;
  const HWND window = tracking_test::SharedProfileWindow();
  if (!harness.Open() || !window) {
    std::printf("could not open the ProfileWindow and its database\n");
    return 1;
  }
  standin::Process first;
  standin::Process second;
  if (!StartWeChat(first, harness.folder() + "\\first", 0, 0xE0C090) ||
      !StartWeChat(second, harness.folder() + "\\second", 190, 0x4080C0)) {
    std::printf("could not start the WeChat stand-ins (StandinMessenger.exe beside this program)\n");
    return 1;
  }
  const POINT firstSpot = InsideClient(first.window());
  const POINT secondSpot = InsideClient(second.window());
  SetCursorPos(firstSpot.x, firstSpot.y);
  RunTrackingTick(window);
  SetCursorPos(secondSpot.x, secondSpot.y);
  RunTrackingTick(window);  // both contacts are known from here on
  if (Md5Hex(CaptureRegion(second.window(), 315, 5, 400, 50)) != ProfileBoxText(window, ProfileBox::Md5)) {
    std::printf("the tick did not identify the stand-in's contact\n");
    return 1;
  }

  const HWND chat = second.window();
  const Figure capture = Measure([&](int) { CaptureRegion(chat, 315, 5, 400, 50); });
  const Figure unchanged = Measure([&](int) { RunTrackingTick(window); });
  // Two chats under the pointer in turn: every tick loads the other (known) contact.
  const Figure switching = Measure([&](int i) {
    const POINT& spot = i % 2 == 0 ? firstSpot : secondSpot;
    SetCursorPos(spot.x, spot.y);
    RunTrackingTick(window);
  });
  const Figure pointerOnly = Measure([&](int i) {
    const POINT& spot = i % 2 == 0 ? firstSpot : secondSpot;
    SetCursorPos(spot.x, spot.y);
  });

  // Where an unchanged tick's time goes besides its two captures.
  const std::string picture = CaptureRegion(chat, 315, 5, 400, 50);
  const Figure snapshot = Measure([&](int) { ProcessExeName(chat); });
  const Figure hash = Measure([&](int) { Md5Hex(picture); });
  const Figure show = Measure([&](int) { ShowRegionPicture(ProfileScreenshotControl(window), picture); });
  const Figure keyBox = Measure([&](int) { ProfileBoxText(window, ProfileBox::Md5); });
  RECT docked;
  GetWindowRect(window, &docked);
  const Figure docking = Measure([&](int) {
    SetWindowPos(window, HWND_TOPMOST, docked.left, docked.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  });

  std::printf("Tracking tick, WeChat stand-in under the pointer, region 400 x 50 of a 740 x 170 window;\n");
  std::printf("median over %d batches of about %.0f ms each, per call:\n", kBatches, kBatchWallMicros / 1000);
  Print("CaptureRegion alone", capture, capture);
  Print("tick, contact unchanged (2 captures)", unchanged, capture);
  Print("tick, contact switching (4 captures + store)", switching, capture);
  Print("  of which moving the pointer", pointerOnly, capture);
  Print("ProcessExeName (one process snapshot)", snapshot, capture);
  Print("Md5Hex of one region picture", hash, capture);
  Print("ShowRegionPicture (the hidden picture box)", show, capture);
  Print("GetBoxText of the key box", keyBox, capture);
  Print("docking (SetWindowPos, same place, topmost)", docking, capture);

  // A clock this coarse makes single calls read as 0; say how coarse it is here.
  double granularity = 0;
  const double start = ThreadCpuMicros();
  while ((granularity = ThreadCpuMicros() - start) == 0) {
  }
  std::printf("thread CPU clock step: %.0f us\n", granularity);
  return 0;
}
