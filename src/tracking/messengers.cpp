/*
 * A fixed table of four messengers, searched in order by exact executable name or by display name.
 * The lookups return pointers into that static table, which stay valid for the whole run, or null.
 * IsMessengerWindow builds on the executable lookup and checks the window class only for a
 * messenger whose rule needs it.
 */
#include "tracking/messengers.h"

namespace {

// Tested in this order.
const Messenger kMessengers[] = {
    {"QQ.exe", "QQ", ChatWindowRule::kUnderCursorOfClass, "TXGuiFoundation", "", false, {0, 0, 0, 0}},
    {"WeChat.exe", "微信", ChatWindowRule::kUnderCursor, "", "", true, {315, 5, 400, 50}},
    {"AliIM.exe", "阿里旺旺", ChatWindowRule::kFirstTitled, "StandardFrame", "阿里旺旺 - ", true, {175, 20, 250, 40}},
    {"DingTalk.exe", "钉钉", ChatWindowRule::kFirstTitled, "StandardFrame_DingTalk", "钉钉", true, {320, 30, 300, 55}},
};

}  // namespace

// The comparison is exact byte for byte, so "qq.exe" finds nothing.
const Messenger* MessengerOfExe(const std::string& exeName) {
  for (const Messenger& messenger : kMessengers) {
    if (exeName == messenger.exeName) return &messenger;
  }
  return nullptr;
}

const Messenger* MessengerNamed(const std::string& name) {
  for (const Messenger& messenger : kMessengers) {
    if (name == messenger.name) return &messenger;
  }
  return nullptr;
}

bool IsMessengerName(const std::string& name) { return MessengerNamed(name) != nullptr; }

bool IsMessengerWindow(const std::string& exeName, const std::string& className) {
  const Messenger* messenger = MessengerOfExe(exeName);
  if (!messenger) return false;
  // Only kUnderCursorOfClass checks the class. For example, QQ.exe with class "Edit" gives false,
  // while WeChat.exe gives true for any class.
  return messenger->rule != ChatWindowRule::kUnderCursorOfClass || className == messenger->className;
}
