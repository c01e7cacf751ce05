#pragma once
// ChatDelivery: a double-click on a library entry shows it in the QuickInputWindow's boxes, puts
// it on the clipboard in the form its kind asks for, and, while "置顶跟随" is ticked, pastes it into
// the chat window the tracker found (and sends it while "双击直接发送" is ticked as well).
//
// Keys are typed only after something has been put on the clipboard, and only into
// g_state.currentChatWindow once it is the foreground window: a paste of whatever the clipboard
// held before, or into whichever window happens to be in front, could send the wrong message.
#include <string>

// The text of a library text file for the boxes and the clipboard: the file's bytes (none when it
// cannot be read) up to the first zero byte, converted from UTF-8 to code page 936.
std::string ReadLibraryText(const std::string& path);

// Puts the entry of kind `kind` ("文本", "图片" or "视频") at `path` on the clipboard. True when the
// clipboard took it; false for another kind, or when the clipboard kept what it had (held by
// another program) or was left empty (a picture that does not decode).
bool DeliverFile(const std::string& kind, const std::string& path);

// Looks `key` up among the 序号 cells of the main list and delivers that row's entry. An empty
// key, or an empty main list, delivers nothing; a key no row bears gives the top row.
bool DeliverEntry(const std::string& key);

// How long a paste waits for the chat window to come to the front: activating another
// program's window is asynchronous.
inline constexpr unsigned kPasteForegroundTimeoutMs = 2000;

// The keystrokes of the paste: Ctrl+V, then Enter when "双击直接发送" is ticked (read after the
// Ctrl+V), with one message-pump pass inside each tap. Nothing is typed, and false is returned,
// when g_state.currentChatWindow is null, closed, or does not come to the foreground within
// `foregroundTimeoutMs` (messages are dispatched meanwhile).
bool PasteIntoChat(unsigned foregroundTimeoutMs = kPasteForegroundTimeoutMs);

// The double-click on the main list 超级列表框1: title box, delivery by the row's serial number,
// paste, then the content box from the row's file.
void MainListDoubleClick();

// The double-click on the search list 搜索结果_超级列表框: title box, content box, then the
// delivery of the clicked row's own entry (its own path and kind, whatever the main list holds
// now; nothing when its file is gone), then the paste.
void SearchListDoubleClick();
