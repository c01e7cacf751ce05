// One tracking tick against stand-in messengers, measured side by side with one bare CaptureRegion
// of the chat window, in CPU time of this thread: the tick while the contact under the pointer
// stays the same (its floor is the two captures the tick makes), Md5Hex of one region picture, and
// the tick while the pointer rests on a window of another program, which should cost next to
// nothing. Where the time goes besides is printed below the targets.
//
// Wall time is printed beside CPU: under Wine much of a capture's work is done by the X server,
// and a switch waits for the database's writes to reach the disk.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/profile_window.h"
#include "platform/capture.h"
#include "platform/hash.h"
#include "platform/picture_box.h"
#include "platform/windows_query.h"
#include "support/bench_report.h"
#include "support/standin_control.h"
#include "support/tracking_fixture.h"

namespace {

using support::BenchStep;
using support::Figure;

POINT InsideClient(HWND window) {
  POINT point = {100, 90};  // outside every capture region
  ClientToScreen(window, &point);
  return point;
}

bool StartStandin(standin::Process& process, const std::string& folder, const char* exeName, int top,
                  unsigned color) {
  CreateDirectoryA(folder.c_str(), nullptr);
  standin::Options options;
  options.exeName = exeName;
  options.className = std::string(exeName) == "WeChat.exe" ? "WeChatMainWndForPC" : "Notepad";
  options.title = "微信";
  options.x = 340;
  options.y = top;
  options.width = 740;
  options.height = 170;
  options.color = color;
  return process.Start(folder, options);
}

void Print(const char* what, const Figure& figure, const Figure& capture) {
  std::printf("%-46s %8.0f us CPU %8.0f us wall %6.2f captures (CPU) %6.2f captures (wall)\n", what, figure.cpu,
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
  standin::Process first, second, stranger;
  if (!StartStandin(first, harness.folder() + "\\first", "WeChat.exe", 0, 0xE0C090) ||
      !StartStandin(second, harness.folder() + "\\second", "WeChat.exe", 190, 0x4080C0) ||
      !StartStandin(stranger, harness.folder() + "\\stranger", "Notepad.exe", 380, 0x30A030)) {
    std::printf("could not start the stand-ins (StandinMessenger.exe beside this program)\n");
    return 1;
  }
  const POINT firstSpot = InsideClient(first.window());
  const POINT secondSpot = InsideClient(second.window());
  const POINT strangerSpot = InsideClient(stranger.window());
  SetCursorPos(firstSpot.x, firstSpot.y);
  RunTrackingTick(window);
  SetCursorPos(secondSpot.x, secondSpot.y);
  RunTrackingTick(window);  // both contacts are known from here on
  const HWND chat = second.window();
  if (Md5Hex(CaptureRegion(chat, 315, 5, 400, 50)) != ProfileBoxText(window, ProfileBox::Md5)) {
    std::printf("the tick did not identify the stand-in's contact\n");
    return 1;
  }
  const std::string picture = CaptureRegion(chat, 315, 5, 400, 50);
  // Each scene is set up before its batch, with one untimed tick that sees it first.
  const auto pointAt = [&](POINT spot) {
    return [&window, spot] {
      SetCursorPos(spot.x, spot.y);
      RunTrackingTick(window);
    };
  };

  const std::vector<Figure> main = support::MeasureSideBySide({
      {[&](int) { CaptureRegion(chat, 315, 5, 400, 50); }, nullptr},
      {[&](int) { RunTrackingTick(window); }, pointAt(secondSpot)},
      {[&](int) { Md5Hex(picture); }, nullptr},
      {[&](int) { RunTrackingTick(window); }, pointAt(strangerSpot)},
  });
  const Figure& capture = main[0];
  const Figure& unchanged = main[1];
  const Figure& hash = main[2];
  const Figure& elsewhere = main[3];

  RECT docked;
  GetWindowRect(window, &docked);
  const std::vector<Figure> parts = support::MeasureSideBySide(
      {
          {[&](int) { CaptureRegion(chat, 315, 5, 400, 50); }, nullptr},
          // Two chats under the pointer in turn: every tick loads the other (known) contact.
          {[&](int i) {
             const POINT& spot = i % 2 == 0 ? firstSpot : secondSpot;
             SetCursorPos(spot.x, spot.y);
             RunTrackingTick(window);
           },
           nullptr},
          {[&](int) { WindowUnderCursor(); }, pointAt(secondSpot)},
          {[&](int) { ProcessExeName(chat); }, nullptr},
          {[&](int) { ShowRegionPicture(ProfileScreenshotControl(window), picture); }, nullptr},
          {[&](int) {
             SetWindowPos(window, HWND_TOPMOST, docked.left, docked.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
           },
           nullptr},
      },
      7);

  std::printf("Tracking tick, WeChat stand-ins region 400 x 50 of a 740 x 170 window; per call, median of\n");
  std::printf("batches of about 300 ms measured in turn:\n");
  Print("CaptureRegion alone", capture, capture);
  Print("tick, contact unchanged (2 captures)", unchanged, capture);
  Print("Md5Hex of one region picture", hash, capture);
  Print("tick, pointer on another program, unchanged", elsewhere, capture);
  std::printf("where else the time goes (a second run of batches):\n");
  Print("CaptureRegion alone", parts[0], parts[0]);
  Print("tick, contact switching (4 captures + store)", parts[1], parts[0]);
  Print("WindowUnderCursor", parts[2], parts[0]);
  Print("ProcessExeName, a process seen before", parts[3], parts[0]);
  Print("ShowRegionPicture (the hidden picture box)", parts[4], parts[0]);
  Print("SetWindowPos, same place, topmost", parts[5], parts[0]);
  std::printf("process snapshots taken in all: %u\n", ProcessSnapshotsTaken());
  double granularity = 0;
  const double start = support::ThreadCpuMicros();
  while ((granularity = support::ThreadCpuMicros() - start) == 0) {
  }
  std::printf("thread CPU clock step: %.0f us\n", granularity);

  support::ReportTarget("tick, contact unchanged / CaptureRegion (CPU)", unchanged.cpu / capture.cpu, "<=", 2.5, "x");
  support::ReportTarget("Md5Hex of a strip / CaptureRegion (CPU)", hash.cpu / capture.cpu, "<=", 0.15, "x");
  support::ReportTarget("tick, pointer on another program / CaptureRegion (CPU)", elsewhere.cpu / capture.cpu, "<=",
                        0.05, "x");
  return 0;
}
