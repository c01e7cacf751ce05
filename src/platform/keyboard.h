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

// Under Wine each thread takes in the display's focus changes some time after an activation: the
// window that has just come to the front then sets the modifier keys to those the display holds
// down (a Ctrl typed before that is released under the next key), and a window of this thread
// that was activated a moment before may take the front back. Waits until `window`'s thread has
// answered two messages, 10 ms apart, this thread dispatching its own messages after each (an
// answer comes after the thread has taken in the events that had reached it), for at most
// `timeoutMs` in all. True when `window` is still the foreground window then.
bool WaitForInputTakenIn(WindowHandle window, unsigned timeoutMs);

// SetForegroundWindow on `window`, then WaitForForeground, asking again every 100 ms meanwhile.
bool BringToForeground(WindowHandle window, unsigned timeoutMs);

// Once a window has come to the front, its thread moves the focus into it while handling the
// activation; keys that arrive before that go to the window itself. Waits, dispatching messages,
// until the focus of the window's thread lies in `window` or one of its children, for at most
// `timeoutMs`, and no longer than `window` stays in front.
void WaitForFocusInside(WindowHandle window, unsigned timeoutMs);
