#pragma once
// A pop-up menu used as the user uses it: a real right-click at a point of a window (of this or
// another process), then the menu's first item chosen with the keyboard once the menu shows.
// Under Wine another process's menu has no handle to send commands to.
#include <windows.h>

#include <atomic>
#include <thread>

#include "support/wait.h"

namespace support {

// Waits for a pop-up menu to show, notes where it opened and chooses its first item with the keyboard.
class MenuChooser {
 public:
  MenuChooser() : thread_([this] { Run(); }) {}
  ~MenuChooser() { thread_.join(); }
  MenuChooser(const MenuChooser&) = delete;
  MenuChooser& operator=(const MenuChooser&) = delete;
  bool opened() const { return opened_; }
  RECT rect() const { return rect_; }

 private:
  void Run() {
    for (int i = 0; i < 5000; ++i) {
      HWND menu = FindWindowA("#32768", nullptr);
      if (menu && IsWindowVisible(menu)) {
        GetWindowRect(menu, &rect_);
        opened_ = true;
        keybd_event(VK_DOWN, 0, 0, 0);
        keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
        keybd_event(VK_RETURN, 0, 0, 0);
        keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
        return;
      }
      Sleep(2);
    }
  }
  std::atomic<bool> opened_{false};
  RECT rect_ = {};
  std::thread thread_;
};

// Brings `window` to the front, right-clicks at the screen point and chooses the first item of the
// menu that opens (the library list's "删除"); `menuRect` gets where the menu opened. False when a
// step did not happen in time.
inline bool RightClickAndChooseFirst(HWND window, POINT screen, RECT* menuRect) {
  SetForegroundWindow(window);
  if (!WaitUntil([window] { return GetForegroundWindow() == window; }, 5000)) return false;
  SetCursorPos(screen.x, screen.y);
  if (!WaitUntil([&] {
        POINT now;
        GetCursorPos(&now);
        return now.x == screen.x && now.y == screen.y;
      })) {
    return false;
  }
  MenuChooser chooser;
  mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
  if (!WaitUntil([&] { return chooser.opened(); }, 10000)) return false;
  if (!WaitUntil([] {
        HWND menu = FindWindowA("#32768", nullptr);
        return !menu || !IsWindowVisible(menu);
      })) {
    return false;
  }
  *menuRect = chooser.rect();
  return true;
}

}  // namespace support
