#pragma once
// Starts and steers StandinMessenger.exe (built beside the test programs) for the Wine and
// end-to-end tests: a copy under a messenger's executable name, one window of a chosen class,
// title, place and colour, commands by WM_COPYDATA, a log of what it did.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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
};

inline std::string ExeDir() {
  char path[MAX_PATH * 2] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string dir(path, length);
  const std::size_t slash = dir.find_last_of('\\');
  return slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
}

inline std::string HexColor(unsigned rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
  return text;
}

inline std::string ReadWholeFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string data;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) data.append(buffer, read);
  CloseHandle(file);
  return data;
}

// Keeps this thread's own windows answering while a test waits.
inline void PumpWhileWaiting() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  Sleep(10);
}

// Polls `condition` until it holds or `timeoutMs` has passed; true when it held.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs = 10000) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= deadline) return false;
    PumpWhileWaiting();
  }
}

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
        !CopyFileA((ExeDir() + "\\StandinMessenger.exe").c_str(), exePath.c_str(), TRUE)) {
      return false;
    }
    static int serial = 0;
    logPath_ = folder + "\\standin-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial) + ".log";
    DeleteFileA(logPath_.c_str());
    std::string commandLine = "\"" + exePath + "\" \"--class=" + options.className + "\" \"--title=" + options.title +
                              "\" --x=" + std::to_string(options.x) + " --y=" + std::to_string(options.y) +
                              " --width=" + std::to_string(options.width) + " --height=" + std::to_string(options.height) +
                              " --color=" + HexColor(options.color) + " \"--log=" + logPath_ + "\"";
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

// A fresh folder under the temporary directory, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    static int serial = 0;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::string candidate = std::string(base) + "chatdock-" + std::to_string(GetCurrentProcessId()) + "-" +
                                    std::to_string(GetTickCount()) + "-" + std::to_string(++serial);
      if (CreateDirectoryA(candidate.c_str(), nullptr)) path_ = candidate;
    }
  }
  ~TempFolder() {
    if (!path_.empty()) RemoveTree(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  static void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string child = dir + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(child);
        } else {
          SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(child.c_str());
        }
      } while (FindNextFileA(find, &found));
      FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
  }

  std::string path_;
};

}  // namespace standin
