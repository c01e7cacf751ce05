#pragma once
// Finding a title by the pinyin initials of its characters: "wh" finds 问候, "yysj" finds 营业时间.
// Texts are code page 936 byte strings. The level-1 characters of GB2312 (B0A1 to D7F9) are
// ordered by their pinyin, so a short table of where each initial's run begins names the initial
// of every one of them; other Chinese characters have no initial here.
#include <string>

// The small letter that begins the pinyin of the double-byte character `lead` `trail`, or 0 when
// it is no level-1 character.
char PinyinInitialOf(unsigned char lead, unsigned char trail);

// One byte per character of `title`: an ASCII letter as its small letter, a level-1 character as
// its initial, any other character as '_' (which no keyword of letters can match).
std::string TitleInitials(const std::string& title);

// Whether `keyword` is made of ASCII letters only (at least one) and occurs, letter case ignored,
// in the title's initials.
bool MatchesByInitials(const std::string& title, const std::string& keyword);
