#include "library/pinyin_match.h"

#include <algorithm>

#include "common/gbk_text.h"

namespace {

// The first character (lead * 256 + trail) of each initial's run; no pinyin begins with i, u or v.
struct InitialRun {
  unsigned first;
  char initial;
};

constexpr InitialRun kRuns[] = {
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
    {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AC, 'l'}, {0xC2E8, 'm'},
    {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
    {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
};
constexpr unsigned kLastLevelOne = 0xD7F9;
constexpr char kNoInitial = '_';

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char SmallLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

char PinyinInitialOf(unsigned char lead, unsigned char trail) {
  // Every row of GB2312 uses the trail bytes A1 to FE only.
  if (trail < 0xA1 || trail > 0xFE) return 0;
  const unsigned code = lead * 256u + trail;
  if (code < kRuns[0].first || code > kLastLevelOne) return 0;
  // The last run that begins at or before the character.
  const InitialRun* after = std::upper_bound(std::begin(kRuns), std::end(kRuns), code,
                                             [](unsigned value, const InitialRun& run) { return value < run.first; });
  return (after - 1)->initial;
}

namespace {

void AppendInitials(const std::string& title, std::string& initials) {
  for (std::size_t pos = 0; pos < title.size();) {
    const std::size_t length = GbkCharLength(title, pos);
    char initial = kNoInitial;
    if (length == 2) {
      const char found = PinyinInitialOf(static_cast<unsigned char>(title[pos]), static_cast<unsigned char>(title[pos + 1]));
      if (found) initial = found;
    } else if (IsAsciiLetter(title[pos])) {
      initial = SmallLetter(title[pos]);
    }
    initials += initial;
    pos += length;
  }
}

}  // namespace

std::string TitleInitials(const std::string& title) {
  std::string initials;
  AppendInitials(title, initials);
  return initials;
}

bool MatchesByInitials(const std::string& title, const std::string& keyword) {
  if (keyword.empty()) return false;
  std::string letters;
  letters.reserve(keyword.size());
  for (char c : keyword) {
    if (!IsAsciiLetter(c)) return false;
    letters += SmallLetter(c);
  }
  if (letters.size() > title.size()) return false;
  // The search worker asks this for every title: its buffer is kept between the calls.
  thread_local std::string initials;
  initials.clear();
  AppendInitials(title, initials);
  return initials.find(letters) != std::string::npos;
}
