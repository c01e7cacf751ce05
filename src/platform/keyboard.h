#pragma once
// Keyboard focus, foreground activation and synthesised key strokes.
#include "platform/window_handle.h"

enum class KeyMode { kDown, kUp, kTap };

// The window with the keyboard focus in the thread of the foreground window (null when there
// is none), read by attaching to that thread's input for the moment of the query.
WindowHandle GetForegroundFocus();

// One key-down (kDown) or key-up (kUp) event through keybd_event with scan code 0 and extra
// information 0; kTap is a key-down, one pass of the message pump, then a key-up.
void SendKey(unsigned char virtualKey, KeyMode mode);

// Waits until `window` is the foreground window, dispatching messages meanwhile, for at most
// `timeoutMs`. Activation is asynchronous (under Wine the activation of another process's window
// arrives some time after SetForegroundWindow returned), so keys typed before it are lost.
// False at once for a null or closed window.
bool WaitForForeground(WindowHandle window, unsigned timeoutMs);

// SetForegroundWindow on `window`, then WaitForForeground, asking again every 100 ms meanwhile.
bool BringToForeground(WindowHandle window, unsigned timeoutMs);

// Once a window has come to the front, its thread moves the focus into it while handling the
// activation; keys that arrive before that go to the window itself. Waits, dispatching messages,
// until the focus of the window's thread lies in `window` or one of its children, for at most
// `timeoutMs`, and no longer than `window` stays in front.
void WaitForFocusInside(WindowHandle window, unsigned timeoutMs);
