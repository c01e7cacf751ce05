#pragma once
// The clipboard payloads of the delivery. Each call replaces the whole clipboard content with
// one format. A clipboard that another program holds open is asked again for a short while
// (about a fifth of a second) before the call gives up; then the clipboard keeps what it had
// and the memory taken for it is freed. What the clipboard accepted belongs to it.
#include <string>
#include <vector>

// CF_TEXT: one movable block of n + 1 bytes (the text in code page 936, then a zero byte),
// clipboard opened with the foreground window as owner. True when the clipboard took it.
bool SetClipboardText(const std::string& text);

// CF_BITMAP: the picture decoded from a picture file's bytes (DecodePicture), clipboard opened
// with GetForegroundFocus as owner. Bytes that do not decode leave the clipboard as it was, not
// even opened. True when the clipboard took a bitmap.
bool SetClipboardBitmap(const std::string& bytes);

// CF_HDROP only: one movable, zero-initialised block of 20 header bytes and the file list
// (DropFilesBlock), clipboard opened without owner. True when the clipboard took it.
bool SetClipboardFiles(const std::vector<std::string>& paths);

// CF_HDROP of files given by their real (UTF-16) paths: the 8-bit block of SetClipboardFiles when
// code page 936 spells every path exactly, else the block with UTF-16 names (DropFilesBlockWide).
bool SetClipboardFilesWide(const std::vector<std::wstring>& paths);
