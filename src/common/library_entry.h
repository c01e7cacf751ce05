#pragma once
// A library entry: one file of the library folders, as a row of the library lists shows it.
// Texts are code page 936; only the real path is kept in UTF-16 beside them.
#include <string>

inline constexpr char kKindText[] = "文本";
inline constexpr char kKindPicture[] = "图片";
inline constexpr char kKindVideo[] = "视频";

struct LibraryEntry {
  std::string serial;  // "1" to "N" from the top of the main list
  std::string title;   // the file name without its extension
  std::string kind;    // kKindText, kKindPicture or kKindVideo
  std::string path;    // the full path, as listed (a character code page 936 cannot hold is "?")
  // The file's real full path in UTF-16 when `path` cannot name it: two names that code page 936
  // spells alike ("??.txt") keep apart only here. Empty when `path`, converted, is the real path:
  // most names need no second copy, and a library of thousands keeps them all in memory.
  std::wstring widePath;
};

// "文本" for ".txt", "视频" for ".mp4" and ".MP4", "图片" for anything else (the folder does not
// matter, and no other letter case counts).
std::string KindOf(const std::string& path);
