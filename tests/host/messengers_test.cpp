/*
 * Checks IsMessengerWindow, which tells from a process's exe name and a window's class whether the
 * window belongs to a messenger. For most listed processes any class counts, for one only its chat
 * class, and exe names must match in exact letter case.
 */
#include "tracking/messengers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WindowCase {
  const char* exeName;
  const char* className;
  bool messenger;
};

TEST(Messengers, WindowsOfAMessengersProcessAreMessengerWindows) {
  const WindowCase cases[] = {
      {"WeChat.exe", "WeChatMainWndForPC", true},
      {"WeChat.exe", "AnyOtherClass", true},
      {"AliIM.exe", "StandardFrame", true},
      {"DingTalk.exe", "StandardFrame_DingTalk", true},
      {"QQ.exe", "TXGuiFoundation", true},
      {"QQ.exe", "OtherQQWindow", false},  // QQ's chats are only of its chat class
      {"wechat.exe", "WeChatMainWndForPC", false},  // letter case counts, as for tracking
      {"notepad.exe", "Notepad", false},
      {"", "", false},
  };
  for (const WindowCase& c : cases) {
    EXPECT_EQ(IsMessengerWindow(c.exeName, c.className), c.messenger) << c.exeName << " " << c.className;
  }
}

}  // namespace
