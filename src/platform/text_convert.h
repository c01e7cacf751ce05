#pragma once
// Conversions between the program's code page 936 texts and the encodings at its boundaries:
// UTF-8 (library text files, SQLite) and UTF-16 (COM, wide APIs). Each result ends at the first
// zero character of its input, as the 8-bit texts of the program do.
#include <string>

std::string Utf8ToGbk(const std::string& utf8);
std::string GbkToUtf8(const std::string& gbk);
std::wstring GbkToWide(const std::string& gbk);
std::string WideToGbk(const std::wstring& wide);
