#pragma once
// The QuickInputWindow from the keyboard: F2 in a messenger window brings the window forward with
// the keyword box focused; Down and Up move through the search list (the main list while the
// keyword is empty), Enter delivers the selected entry as its double-click does and puts the chat
// window back in front, Esc goes back to the chat without delivering.
#include <windows.h>

#include "app/quick_input_state.h"

// The timer that keeps F2 registered while a messenger window is in front (the window's other
// timers use other ids).
constexpr UINT_PTR kReplyKeysTimer = 3;

// Subclasses the keyword box and starts the timer.
void StartReplyKeys(QuickInputState& state);

// WM_HOTKEY and the timer's WM_TIMER; false for any other message.
bool OnReplyKeysMessage(QuickInputState& state, UINT message, WPARAM wParam);

// Unregisters F2 and stops the timer (the window is being destroyed).
void StopReplyKeys(QuickInputState& state);
