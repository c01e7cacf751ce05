#pragma once
// Where the library lives: three folders under the resource folder (AppDir + "\资源" in the
// program), each scanned with its own pattern. Paths are code page 936 byte strings.
#include <string>

struct LibraryFolder {
  const char* name;     // the folder's name under the resource folder
  const char* pattern;  // what the directory search asks for in it
};

inline constexpr LibraryFolder kTextFolder = {"文本", "*.txt"};
inline constexpr LibraryFolder kPictureFolder = {"图片", "*.*"};
inline constexpr LibraryFolder kVideoFolder = {"视频", "*.mp4"};

// `folder` ending in exactly the "\" it had, or with one appended. The last character decides,
// so a double-byte character whose trail byte is 0x5C does not count as a "\".
std::string WithTrailingBackslash(const std::string& folder);

// resourceDir + "\" + the folder's name + "\".
std::string LibraryFolderPath(const std::string& resourceDir, const LibraryFolder& folder);

// The file a text entry titled `title` is written to: the text folder + title + ".txt".
std::string TextEntryPath(const std::string& resourceDir, const std::string& title);
