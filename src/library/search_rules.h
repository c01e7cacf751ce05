#pragma once
// Rules of the library search and of the titles under which entries are written.
// Texts are code page 936 byte strings.
#include <string>

// The kind filter's item that lets every kind through.
inline constexpr char kFilterAll[] = "全部";

// Whether a main-list row belongs in the search list: the keyword is not empty, the row's kind
// equals the filter (byte-wise) unless the filter is "全部", and the keyword occurs in the title
// starting on a character boundary, letter case counting.
bool RowMatchesSearch(const std::string& title, const std::string& kind, const std::string& keyword,
                      const std::string& kindFilter);

// Whether `title` can name a file of its own in a library folder once an extension is added:
// not empty; no path separator, drive colon or other byte Windows forbids in file names
// (< > " | ? * and bytes below 0x20); no trailing dot or space (which also rules out "." and
// ".."); every double-byte character complete; and not a device name such as CON, NUL, COM1 or
// LPT1, in any letter case and with or without an extension. A trail byte 0x5C inside a
// double-byte character is not a "\". Both the text save and the media import check titles here.
bool IsPlainFileTitle(const std::string& title);
