#pragma once
// The ProfileWindow ("用户画像"): the contact's remark, name, mobile and dated log, docked beside
// the chat window. Its timer runs the tracking cycle, which shows the contact through the window's
// ProfileView; the user's edits are stored as they are made. The window keeps its state behind
// its handle.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "tracking/chat_tracker.h"

// The edit boxes, in the order of their control ids.
enum class ProfileBox {
  Md5,        // 编辑框_MD5: hidden, the key of the contact on show
  Remark,     // 编辑框1_备注
  Name,       // 编辑框2_姓名
  Mobile,     // 编辑框3_手机
  NoteInput,  // 编辑框4_记录输入
  Log,        // 编辑框5_记录查看
};

struct ProfileWindowLinks {
  // Runs once the window and its controls exist, before the window shows (the program opens the
  // store and loads the QuickInputWindow here).
  std::function<void(HWND window)> onCreated;
  // Runs when the window is destroyed (the program ends here).
  std::function<void()> onDestroyed;
  // Where the window opens; centred on the screen without one.
  std::optional<DockPoint> start;
  // Runs when the user presses "客户列表" (the program shows the customer list).
  std::function<void(HWND window)> onCustomerList;
};

// The window's outer size.
DockSize ProfileWindowSize();

// Creates the window (not on top), runs links.onCreated, then shows it. Null on failure.
HWND CreateProfileWindow(const ProfileWindowLinks& links);

HWND ProfileBoxControl(HWND window, ProfileBox box);
HWND ProfileScreenshotControl(HWND window);  // 图片框_截图, hidden
std::string ProfileBoxText(HWND window, ProfileBox box);

// The window's ProfileView: what the tracking cycle shows through (null for a window that is none).
ProfileView* ProfileWindowView(HWND window);

// What the tracking cycle keeps: the chat window (the target of every paste) and the messenger.
// Null for a window that is no ProfileWindow.
const ChatTracking* ProfileTracking(HWND window);

// Shows the profile of `key`, editable, as if its chat were under the pointer, and brings the window
// to the front; edits are stored under `key` until the pointer is on a chat again.
void ShowProfileOf(HWND window, const std::string& key);

// One tick of the tracking cycle now, as the timer runs it (not inside another tick).
void RunTrackingTick(HWND window);
