// The stand-in messenger that the end-to-end tests type into: what reaches its input box is
// logged as "sent" on Enter, and the box starts empty again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/standin_control.h"

namespace {

void Key(WORD key, DWORD flags = 0) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

void Press(WORD key, std::initializer_list<WORD> modifiers = {}) {
  for (WORD modifier : modifiers) Key(modifier);
  Key(key);
  Key(key, KEYEVENTF_KEYUP);
  for (WORD modifier : modifiers) Key(modifier, KEYEVENTF_KEYUP);
}

bool PutTextOnClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  bool placed = false;
  if (block) {
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    placed = SetClipboardData(CF_TEXT, block) != nullptr;
    if (!placed) GlobalFree(block);
  }
  CloseClipboard();
  return placed;
}

bool LogHas(const standin::Process& process, const std::string& line) {
  const std::vector<std::string> lines = process.LogLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(StandinMessenger, EnterSendsWhatWasTypedOrPastedAndEmptiesTheBox) {
  standin::TempFolder folder;
  standin::Options options;
  options.x = 340;
  options.y = 600;
  standin::Process messenger;
  ASSERT_TRUE(messenger.Start(folder.path(), options));
  ASSERT_TRUE(standin::WaitUntil([&] {
    if (GetForegroundWindow() == messenger.window()) return true;
    SetForegroundWindow(messenger.window());
    return false;
  }));

  Press('A');
  Press('B');
  Press(VK_RETURN);
  EXPECT_TRUE(standin::WaitUntil([&] { return LogHas(messenger, "sent ab"); }));

  // A pasted text keeps its lines; the log line spells them out.
  ASSERT_TRUE(PutTextOnClipboard("第一行\r\n第二行\\"));
  Press('V', {VK_CONTROL});
  Press(VK_RETURN);
  EXPECT_TRUE(standin::WaitUntil([&] { return LogHas(messenger, "sent 第一行\\r\\n第二行\\\\"); }));

  // An empty box sends an empty line; nothing typed before is sent twice.
  Press(VK_RETURN);
  EXPECT_TRUE(standin::WaitUntil([&] { return LogHas(messenger, "sent "); }));
  const std::vector<std::string> lines = messenger.LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("sent ab")), 1);
}

}  // namespace
