#pragma once
// The ProfileWindow ("用户画像"): the contact's remark, name, mobile and dated log, docked beside
// the chat window by the tracking cycle. Its edit boxes are the only copy of the profile on show.
#include <windows.h>

#include <string>

// The edit boxes other parts of the program read and write.
enum class ProfileBox {
  Md5,        // 编辑框_MD5: hidden, the key of the contact on show
  Remark,     // 编辑框1_备注
  Name,       // 编辑框2_姓名
  Mobile,     // 编辑框3_手机
  NoteInput,  // 编辑框4_记录输入
  Log,        // 编辑框5_记录查看
};

// Creates and shows the window (centred, not topmost) and runs its creation handler: opens the
// store at AppDir + "\资源\用户画像.mdb" and loads the QuickInputWindow. `onDestroyed` runs when
// the window is destroyed; the program passes a routine that ends the process with exit code 0.
HWND CreateProfileWindow(HINSTANCE instance, void (*onDestroyed)());

HWND ProfileBoxWindow(ProfileBox box);
HWND ProfileScreenshotBox();  // 图片框_截图, hidden

std::string GetBoxText(ProfileBox box);
// Sets the text from code; the box's change handler runs exactly once, even for the same text.
void SetBoxText(ProfileBox box, const std::string& text);
// Appends at the end of the box (caret moved there and scrolled into view); the handler runs once.
void AppendBoxText(ProfileBox box, const std::string& text);

// Sets the text from code without running the box's change handler, so nothing is stored
// (the tracking cycle shows a field it could not read this way).
void SetBoxTextWithoutStoring(ProfileBox box, const std::string& text);
