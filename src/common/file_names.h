#pragma once
// Rules for file names and paths in code page 936: a text ends at its first zero byte, as the
// shell's path helpers read it, and both bytes of a double-byte character are stepped over, so a
// trail byte 0x5C is never taken for a "\".
#include <string>

// The file name part of a path, as PathFindFileNameA finds it: after the last "\", "/" or ":"
// that is followed by more than another separator.
std::string FileNameOf(const std::string& path);

// What PathFindExtensionA points at: the last "." of the file name and what follows, or empty.
// A "\" or a space after the dot means there is no extension.
std::string ExtensionOf(const std::string& path);

// The file name without its extension: "a.b" for "x\a.b.txt"; a name without one is kept whole.
std::string TitleOf(const std::string& path);

// Whether `title` can name a file of its own in a library folder once an extension is added:
// not empty; no path separator, drive colon or other byte Windows forbids in file names
// (< > " | ? * and bytes below 0x20); no trailing dot or space (which also rules out "." and
// ".."); every double-byte character complete; and not a device name such as CON, NUL, COM1 or
// LPT1, in any letter case and with or without an extension. Both the text save and the media
// import check titles here, so no title can write outside its folder.
bool IsPlainFileTitle(const std::string& title);

// The folder part of a path: what comes before its file name, without the "\" that ends it (kept
// for a drive's root, "C:\"). Empty for a bare file name.
std::string FolderOf(const std::string& path);
