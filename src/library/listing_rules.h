#pragma once
// Rules of the library listing: the path order, an entry's title and its kind by extension.
// Paths are code page 936 byte strings; a text ends at its first zero byte, as the shell's
// path helpers read it.
#include <string>
#include <vector>

inline constexpr char kKindText[] = "文本";
inline constexpr char kKindPicture[] = "图片";
inline constexpr char kKindVideo[] = "视频";

// Byte-wise comparison, each byte unsigned, letter case counting; a prefix orders first.
// Negative, zero or positive as `left` orders before, with or after `right`.
int ComparePathBytes(const std::string& left, const std::string& right);

// Puts `path` into the ascending list `sorted` by binary insertion: appended when not smaller
// than the last element, put in front when not greater than the first, otherwise placed
// right after the largest element smaller than it.
void InsertPathSorted(std::vector<std::string>& sorted, const std::string& path);

// The paths in ascending byte order, built by inserting them one by one into a new list.
std::vector<std::string> SortPathList(const std::vector<std::string>& paths);

// The file name part of a path, as PathFindFileNameA finds it: after the last "\", "/" or ":"
// that is followed by more than another separator.
std::string FileNameOf(const std::string& path);

// What PathFindExtensionA points at: the last "." of the file name and what follows, or empty.
// A "\" or a space after the dot means there is no extension; both bytes of a double-byte
// character are stepped over, so a trail byte 0x5C is not taken for a "\".
std::string ExtensionOf(const std::string& path);

// The file name without its extension: "a.b" for "x\a.b.txt"; a name without one is kept whole.
std::string TitleOf(const std::string& path);

// "文本" for ".txt", "视频" for ".mp4" and ".MP4", "图片" for anything else (the folder does not
// matter, and no other letter case counts).
std::string KindOf(const std::string& path);
