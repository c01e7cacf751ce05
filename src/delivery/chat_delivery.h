#pragma once
// ChatDelivery: a library entry goes onto the clipboard in the form its kind asks for, and is
// pasted into the chat window (and sent) when the QuickInputWindow says so.
//
// Keys are typed only into the chat window once it is the foreground window, and only after the
// entry is on the clipboard: a paste of whatever the clipboard held before, or into whichever
// window happens to be in front, could send the wrong message.
#include <cstddef>
#include <functional>
#include <string>

#include "common/library_entry.h"
#include "delivery/reply_placeholders.h"
#include "platform/window_handle.h"

// The text of a library text file (its real path) for the boxes and the clipboard: the file's
// bytes up to the first zero byte, converted from UTF-8 to code page 936. False, and no text, when
// the file cannot be read.
bool TryReadLibraryText(const std::wstring& path, std::string* text);
// The same, with no text for a file that cannot be read.
std::string ReadLibraryText(const std::wstring& path);

// The start of a library text for 内容_编辑框: at most the first `limitBytes` bytes of the file,
// whole characters only, converted as ReadLibraryText converts; `whole` when that is all the text.
struct LibraryTextStart {
  std::string text;
  bool whole = true;
};
LibraryTextStart ReadLibraryTextStart(const std::wstring& path, std::size_t limitBytes);

// Reads TryReadLibraryText(path) on a thread of its own and hands the text to `done` on that
// thread (`ok` false when the file could not be read). For texts too long to read on the GUI thread.
void ReadLibraryTextInBackground(const std::wstring& path, std::function<void(std::string text, bool ok)> done);

// The file an entry names: its widePath, or its path converted when it has none.
std::wstring RealPathOf(const LibraryEntry& entry);

// Puts the entry (its file by its real path) on the clipboard: a text as text, a
// picture as a bitmap, a video as a dropped file. True when the clipboard took it; false for
// another kind, when the clipboard kept what it had (held by another program, or the entry's
// file could not be read) or was left empty (a picture that does not decode).
bool DeliverToClipboard(const LibraryEntry& entry);
// The same for a text entry already read.
bool DeliverTextToClipboard(const std::string& text);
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
