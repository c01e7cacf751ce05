// StandinMessenger.exe: plays a messenger client for the end-to-end tests. Copied as QQ.exe,
// WeChat.exe, AliIM.exe or DingTalk.exe, it opens one top-level window of the class and title it is
// told, filled with one colour, with an input box along its bottom edge.
//
// Command line (each option once, any order; texts in code page 936):
//   --class=NAME --title=TEXT --x=N --y=N --width=N --height=N --color=RRGGBB --log=PATH
//   --maximized=1  (optional) the window opens maximised
//
// While it runs, a WM_COPYDATA message (dwData kStandinCommand) carries one command:
//   "color RRGGBB"     refills the client area with that colour (dots are dropped)
//   "dot X Y RRGGBB"   sets one pixel at client coordinates X, Y
//   "rect X Y W H RRGGBB"  fills W by H pixels from client X, Y (dropped with the dots)
//   "title TEXT"       sets the window title to TEXT (the rest of the data, any bytes)
//   "quit"             ends the process (its window goes with it)
// The command has been carried out and painted when SendMessage returns; the message's result
// is 1 for a known command, 0 otherwise.
//
// Log file lines (appended, CR LF ended, flushed at once):
//   "ready HWND PID"   the window is shown; HWND and PID in hex
//   "ack COMMAND"      a command has been carried out
//   "sent TEXT"        Enter was pressed in the input box: its text (CR, LF and backslash
//                      written as \r, \n and \\), after which the box is emptied
//   "key Fn"           the function key Fn went down in the input box
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr ULONG_PTR kStandinCommand = 0x43444B31;  // "CDK1"
constexpr int kInputId = 100;
constexpr int kInputHeight = 24;

// A pixel ("dot") or a filled rectangle ("rect") over the client colour.
struct Dot {
  int x;
  int y;
  COLORREF color;
  int width = 1;
  int height = 1;
};

struct Standin {
  std::string className = "StandinMessenger";
  std::string title;
  int x = 0;
  int y = 0;
  int width = 740;
  int height = 150;
  COLORREF color = RGB(255, 255, 255);
  bool maximized = false;
  bool plain = false;  // no contact mark: a window painting one colour only
  std::vector<Dot> dots;
  std::string logPath;
  HWND window = nullptr;
  HWND input = nullptr;
  WNDPROC inputProc = nullptr;
} g_standin;

std::string WideToAnsi(const wchar_t* wide) {
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, -1, &text[0], size, nullptr, nullptr);
  text.resize(static_cast<std::size_t>(size) - 1);
  return text;
}

void AppendLog(const std::string& line) {
  if (g_standin.logPath.empty()) return;
  HANDLE file = CreateFileA(g_standin.logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string data = line + "\r\n";
  DWORD written = 0;
  WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(file);
}

bool ParseColor(const std::string& text, COLORREF* color) {
  if (text.size() != 6) return false;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 16);
  if (end != text.c_str() + 6) return false;
  *color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  return true;
}

void ParseCommandLine() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return;
  for (int i = 1; i < count; ++i) {
    const std::string arg = WideToAnsi(args[i]);
    const std::size_t equals = arg.find('=');
    if (arg.compare(0, 2, "--") != 0 || equals == std::string::npos) continue;
    const std::string name = arg.substr(2, equals - 2);
    const std::string value = arg.substr(equals + 1);
    if (name == "class") g_standin.className = value;
    else if (name == "title") g_standin.title = value;
    else if (name == "x") g_standin.x = std::atoi(value.c_str());
    else if (name == "y") g_standin.y = std::atoi(value.c_str());
    else if (name == "width") g_standin.width = std::atoi(value.c_str());
    else if (name == "height") g_standin.height = std::atoi(value.c_str());
    else if (name == "color") ParseColor(value, &g_standin.color);
    else if (name == "log") g_standin.logPath = value;
    else if (name == "maximized") g_standin.maximized = value == "1";
    else if (name == "plain") g_standin.plain = value == "1";
  }
  LocalFree(args);
}

std::string EscapeSent(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\r') escaped += "\\r";
    else if (c == '\n') escaped += "\\n";
    else if (c == '\\') escaped += "\\\\";
    else escaped += c;
  }
  return escaped;
}

void Repaint() {
  InvalidateRect(g_standin.window, nullptr, TRUE);
  UpdateWindow(g_standin.window);
  GdiFlush();
}

bool RunCommand(const std::string& command) {
  const std::size_t space = command.find(' ');
  const std::string verb = command.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : command.substr(space + 1);
  if (verb == "color") {
    COLORREF color;
    if (!ParseColor(rest, &color)) return false;
    g_standin.color = color;
    g_standin.dots.clear();
    Repaint();
    return true;
  }
  if (verb == "dot") {
    int x = 0;
    int y = 0;
    char hex[7] = {};
    COLORREF color;
    if (std::sscanf(rest.c_str(), "%d %d %6s", &x, &y, hex) != 3 || !ParseColor(hex, &color)) return false;
    g_standin.dots.push_back(Dot{x, y, color});
    Repaint();
    return true;
  }
  if (verb == "rect") {
    Dot patch = {};
    char hex[7] = {};
    if (std::sscanf(rest.c_str(), "%d %d %d %d %6s", &patch.x, &patch.y, &patch.width, &patch.height, hex) != 5 ||
        !ParseColor(hex, &patch.color) || patch.width <= 0 || patch.height <= 0) {
      return false;
    }
    g_standin.dots.push_back(patch);
    Repaint();
    return true;
  }
  if (verb == "quit") {
    PostQuitMessage(0);
    return true;
  }
  if (verb == "title") {
    g_standin.title = rest;
    SetWindowTextA(g_standin.window, rest.c_str());
    return true;
  }
  return false;
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(g_standin.color);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  // The contact's mark, inside every messenger's capture region, as a real chat shows a name
  // there: a strip of one colour is what a window painting nothing shows.
  if (!g_standin.plain) {
    RECT mark = {330, 32, 338, 40};
    HBRUSH markBrush = CreateSolidBrush(g_standin.color ^ 0xFFFFFF);
    FillRect(dc, &mark, markBrush);
    DeleteObject(markBrush);
  }
  for (const Dot& dot : g_standin.dots) {
    if (dot.width == 1 && dot.height == 1) {
      SetPixel(dc, dot.x, dot.y, dot.color);
      continue;
    }
    RECT patch = {dot.x, dot.y, dot.x + dot.width, dot.y + dot.height};
    HBRUSH patchBrush = CreateSolidBrush(dot.color);
    FillRect(dc, &patch, patchBrush);
    DeleteObject(patchBrush);
  }
  EndPaint(window, &paint);
}

void PlaceInput(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  // Along the bottom, below every messenger's capture region (the lowest ends 85 pixels down).
  MoveWindow(g_standin.input, 0, client.bottom - kInputHeight, client.right, kInputHeight, TRUE);
}

LRESULT CALLBACK InputProc(HWND input, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    const int length = GetWindowTextLengthA(input);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(input, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    AppendLog("sent " + EscapeSent(text));
    SetWindowTextA(input, "");
    return 0;
  }
  if (message == WM_CHAR && (wParam == '\r' || wParam == '\n')) return 0;  // no beep, no new line
  if (message == WM_KEYDOWN && wParam >= VK_F1 && wParam <= VK_F12) AppendLog("key F" + std::to_string(wParam - VK_F1 + 1));
  return CallWindowProcA(g_standin.inputProc, input, message, wParam, lParam);
}

LRESULT CALLBACK StandinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      g_standin.input = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 10, 10, window,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInputId)), nullptr, nullptr);
      g_standin.inputProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(g_standin.input, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InputProc)));
      return 0;
    case WM_SIZE:
      if (g_standin.input) PlaceInput(window);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && g_standin.input) SetFocus(g_standin.input);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_COPYDATA: {
      const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!data || data->dwData != kStandinCommand) return 0;
      const std::string command(static_cast<const char*>(data->lpData), data->cbData);
      if (!RunCommand(command)) return 0;
      AppendLog("ack " + command);
      return 1;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ParseCommandLine();
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = StandinProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = g_standin.className.c_str();
  if (!RegisterClassExA(&windowClass)) return 1;
  g_standin.window = CreateWindowExA(0, g_standin.className.c_str(), g_standin.title.c_str(), WS_OVERLAPPEDWINDOW,
                                     g_standin.x, g_standin.y, g_standin.width, g_standin.height, nullptr, nullptr,
                                     instance, nullptr);
  if (!g_standin.window) return 1;
  ShowWindow(g_standin.window, g_standin.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE);
  UpdateWindow(g_standin.window);
  char ready[64];
  std::snprintf(ready, sizeof ready, "ready %lX %lX", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(g_standin.window)),
                static_cast<unsigned long>(GetCurrentProcessId()));
  AppendLog(ready);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
