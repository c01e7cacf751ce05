#pragma once
// Starts and steers StandinMessenger.exe (built beside the test programs) for the Wine and
// end-to-end tests: a copy under a messenger's executable name, one window of a chosen class,
// title, place and colour, commands by WM_COPYDATA, a log of what it did.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/wait.h"

namespace standin {

constexpr ULONG_PTR kCommand = 0x43444B31;  // as in standin_messenger.cpp

// Client-area colour 0xRRGGBB.
struct Options {
  std::string exeName = "WeChat.exe";
  std::string className = "WeChatMainWndForPC";
  std::string title;
  int x = 0;
  int y = 0;
  int width = 740;
  int height = 150;
  unsigned color = 0xFFFFFF;
  bool maximized = false;  // opens maximised (x, y, width and height give its restored place)
  bool plain = false;      // paints its colour only, without the contact's mark in the capture strips
};

// A WeChat chat window, 740 x 170, titled "微信", at (x, y) of the screen, in one colour.
inline Options WeChatAt(int x, int y, unsigned color) {
  Options options;
  options.title = "微信";
  options.x = x;
  options.y = y;
  options.width = 740;
  options.height = 170;
  options.color = color;
  return options;
}

inline std::string HexColor(unsigned rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
  return text;
}

using support::ReadWholeFile;
using support::WaitUntil;

// 0xRRGGBB of one pixel of the window's client area as another process sees it on screen.
inline unsigned ClientPixel(HWND window, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(window, &point);
  RECT rect;
  if (!GetWindowRect(window, &rect)) return 0xFFFFFFFFu;
  HDC dc = GetWindowDC(window);
  if (!dc) return 0xFFFFFFFFu;
  const COLORREF color = GetPixel(dc, point.x - rect.left, point.y - rect.top);
  ReleaseDC(window, dc);
  if (color == CLR_INVALID) return 0xFFFFFFFFu;
  return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

class Process {
 public:
  Process() = default;
  ~Process() { Stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Copies the stand-in into `folder` under options.exeName, starts it and waits until its
  // window is shown and painted in options.color.
  bool Start(const std::string& folder, const Options& options) {
    const std::string exePath = folder + "\\" + options.exeName;
    if (GetFileAttributesA(exePath.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CopyFileA((support::TestProgramDir() + "\\StandinMessenger.exe").c_str(), exePath.c_str(), TRUE)) {
      return false;
    }
    static int serial = 0;
    logPath_ = folder + "\\standin-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial) + ".log";
    DeleteFileA(logPath_.c_str());
    std::string commandLine = "\"" + exePath + "\" \"--class=" + options.className + "\" \"--title=" + options.title +
                              "\" --x=" + std::to_string(options.x) + " --y=" + std::to_string(options.y) +
                              " --width=" + std::to_string(options.width) + " --height=" + std::to_string(options.height) +
                              " --color=" + HexColor(options.color) + " \"--log=" + logPath_ + "\"" +
                              (options.maximized ? " --maximized=1" : "") + (options.plain ? " --plain=1" : "");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info)) {
      return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    if (!WaitUntil([this] { return ReadReady(); }, 30000)) return false;
    return WaitForColor(options.color);
  }

  HWND window() const { return window_; }
  DWORD processId() const { return processId_; }
  const std::string& logPath() const { return logPath_; }

  // Runs one command; true when the stand-in carried it out (it has painted when this returns).
  bool Command(const std::string& command) const {
    if (!window_) return false;
    COPYDATASTRUCT data = {};
    data.dwData = kCommand;
    data.cbData = static_cast<DWORD>(command.size());
    data.lpData = const_cast<char*>(command.data());
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000,
                             &result)) {
      return false;
    }
    return result == 1;
  }

  // The new colour, waited for until other processes see it on screen.
  bool SetColor(unsigned rgb) const { return Command("color " + HexColor(rgb)) && WaitForColor(rgb); }
  bool SetTitle(const std::string& title) const { return Command("title " + title); }
  // One pixel of another colour at client (x, y), waited for on screen.
  bool SetDot(int x, int y, unsigned rgb) const {
    return Command("dot " + std::to_string(x) + " " + std::to_string(y) + " " + HexColor(rgb)) &&
           WaitUntil([&] { return ClientPixel(window_, x, y) == (rgb & 0xFFFFFFu); });
  }
  // A filled rectangle of another colour at client (x, y), waited for on screen.
  bool SetRect(int x, int y, int width, int height, unsigned rgb) const {
    return Command("rect " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                   std::to_string(height) + " " + HexColor(rgb)) &&
           WaitUntil([&] { return ClientPixel(window_, x + width / 2, y + height / 2) == (rgb & 0xFFFFFFu); });
  }
  bool WaitForColor(unsigned rgb) const {
    return WaitUntil([&] { return ClientPixel(window_, 20, 10) == (rgb & 0xFFFFFFu); });
  }

  // The log's lines without their CR LF.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string data = ReadWholeFile(logPath_);
    std::size_t start = 0;
    for (std::size_t end; (end = data.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(data.substr(start, end - start));
    }
    return lines;
  }

  // Ends the process and waits for it (killing it after a while). "quit" leaves the window to
  // the process's end: under Wine, destroying it first costs two seconds.
  void Stop() {
    if (!process_) return;
    if (window_ && IsWindow(window_) && !Command("quit")) PostMessageA(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) {
      TerminateProcess(process_, 1);
      WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  bool ReadReady() {
    for (const std::string& line : LogLines()) {
      unsigned long window = 0;
      unsigned long pid = 0;
      if (std::sscanf(line.c_str(), "ready %lX %lX", &window, &pid) == 2) {
        window_ = reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
        return true;
      }
    }
    return false;
  }

  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  HWND window_ = nullptr;
  std::string logPath_;
};

using support::TempFolder;

}  // namespace standin
