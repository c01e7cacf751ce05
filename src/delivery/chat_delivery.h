#pragma once
// ChatDelivery: a library entry goes onto the clipboard in the form its kind asks for, and is
// pasted into the chat window (and sent) when the QuickInputWindow says so.
//
// Keys are typed only into the chat window once it is the foreground window, and only after the
// entry is on the clipboard: a paste of whatever the clipboard held before, or into whichever
// window happens to be in front, could send the wrong message.
#include <string>

#include "common/library_entry.h"
#include "delivery/reply_placeholders.h"
#include "platform/window_handle.h"

// The text of a library text file for the boxes and the clipboard: the file's bytes (none when it
// cannot be read) up to the first zero byte, converted from UTF-8 to code page 936.
std::string ReadLibraryText(const std::string& path);

// Puts the entry on the clipboard: a text as text, a picture as a bitmap, a video as a dropped
// file. True when the clipboard took it; false for another kind, or when the clipboard kept what
// it had (held by another program) or was left empty (a picture that does not decode).
bool DeliverToClipboard(const LibraryEntry& entry);
// The same, with the placeholders of a text filled with `values` on the clipboard (the file and
// the boxes keep the text as stored, so a saved reply never holds one customer's values).
bool DeliverToClipboard(const LibraryEntry& entry, const ReplyValues& values);

// How long a paste waits for the chat window to come to the front: activating another program's
// window is asynchronous.
inline constexpr unsigned kPasteForegroundTimeoutMs = 2000;

// The keystrokes of the paste into `chat`: Ctrl+V, then Enter when `send`, with one message-pump
// pass inside each tap. Nothing is typed, and false is returned, when `chat` is null, closed, does
// not come to the foreground within `foregroundTimeoutMs` (messages are dispatched meanwhile), or
// three times loses the front again before its activation has settled.
bool PasteIntoChat(WindowHandle chat, bool send, unsigned foregroundTimeoutMs = kPasteForegroundTimeoutMs);
