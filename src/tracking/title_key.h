#pragma once
// The QQ rule: a chat window's title gives the contact's key. Titles are code page 936 text,
// so every search here matches only where a character starts.
#include <string>

// 1-based number of the first line (lines end at CR LF) that contains `part`, ignoring the
// case of ASCII letters; 0 when no line does.
int LineIndexOf(const std::string& text, const std::string& part);

// The text strictly between the first `left` and the first `right` after it; empty when either
// is missing. "#引号" in a marker stands for a double quote, which the title rules cannot spell.
std::string TextBetween(const std::string& text, const std::string& left, const std::string& right);

// Everything before the first `marker`; empty when it does not occur.
std::string TextBefore(const std::string& text, const std::string& marker);

// A group chat's title "张三等3个会话" keys on its first name, 张三; any other title keys whole.
std::string TitleKey(const std::string& title);
