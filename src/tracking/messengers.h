#pragma once
// The four messengers, told apart by the executable name of the process under the pointer.
#include <string>

// How a messenger's chat window is found once its process is under the pointer.
enum class ChatWindowRule {
  kUnderCursorOfClass,  // the window under the pointer, when its class is className
  kUnderCursor,         // the window under the pointer, whatever it is
  kFirstTitled,         // the first window of className whose title contains titlePart
};

// Where the contact's face is, from the chat window's client area's top-left corner.
struct CaptureArea {
  int x;
  int y;
  int width;
  int height;
};

struct Messenger {
  const char* exeName;
  const char* name;  // the display name the tracker records
  ChatWindowRule rule;
  const char* className;
  const char* titlePart;
  bool keyedByCapture;  // false: keyed by the chat window's title
  CaptureArea region;
};

// The messenger whose executable is exactly `exeName` (letter case counts), or null.
const Messenger* MessengerOfExe(const std::string& exeName);

// The messenger whose display name is `name`, or null.
const Messenger* MessengerNamed(const std::string& name);

// Whether `name` is the display name of one of the messengers.
bool IsMessengerName(const std::string& name);

// Whether a window of the process `exeName` and of class `className` is a messenger's window: any
// window of the process of WeChat, AliWangWang or DingTalk; of QQ's only those of its chat class.
bool IsMessengerWindow(const std::string& exeName, const std::string& className);
