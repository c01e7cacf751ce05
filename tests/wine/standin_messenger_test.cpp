// The stand-in messenger that the end-to-end tests type into: what reaches its input box is
// logged as "sent" on Enter, and the box starts empty again.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/desktop.h"
#include "support/pixels.h"
#include "support/standin_control.h"

namespace {

using support::PutTextOnClipboard;

void Press(WORD key, std::initializer_list<WORD> modifiers = {}) { support::PressKey(key, modifiers); }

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
