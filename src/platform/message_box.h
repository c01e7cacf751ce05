#pragma once
// The program's message boxes: one caption for all of them, no owner window, modal for the calling thread
// (its message loop keeps dispatching the thread's other messages, timer ticks included).
#include <string>

enum class MessageButtons { kOk, kYesNo };
enum class MessageAnswer { kOk, kYes, kNo, kNone };

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::kOk);
