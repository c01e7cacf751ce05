#pragma once
// The rule of the library search.
// Texts are code page 936 byte strings.
#include <string>

// The kind filter's item that lets every kind through.
inline constexpr char kFilterAll[] = "全部";

// Whether a main-list row belongs in the search list: the keyword is not empty, the row's kind
// equals the filter (byte-wise) unless the filter is "全部", and the keyword occurs in the title
// starting on a character boundary, letter case counting; a keyword of ASCII letters also matches
// the title's pinyin initials, where the title's own letters stand for themselves in either case.
bool RowMatchesSearch(const std::string& title, const std::string& kind, const std::string& keyword,
                      const std::string& kindFilter);
