// The search's match rule over 10,000 titles, side by side in one run: the byte match alone (the
// rule before pinyin initials) against the whole rule, for keywords of letters (which also look
// at the initials) and a Chinese keyword (which does not). Prints the median time of one pass
// over all titles (the two rules measured in turns) and the ratio whole rule / byte match.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/gbk_text.h"
#include "library/search_rules.h"

namespace {

constexpr int kSamples = 11;
constexpr int kPassesPerSample = 5;
constexpr int kTitles = 10000;

using Match = bool (*)(const std::string&, const std::string&);

double PassesMs(const std::vector<std::string>& titles, Match match, const std::string& keyword, int* matches) {
  int found = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int pass = 0; pass < kPassesPerSample; ++pass) {
    found = 0;
    for (const std::string& title : titles) found += match(title, keyword) ? 1 : 0;
  }
  *matches = found;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kPassesPerSample;
}

double Median(std::vector<double> times) {
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

bool ByteMatch(const std::string& title, const std::string& keyword) {
  return !keyword.empty() && ContainsOnCharBoundary(title, keyword);
}

bool WholeRule(const std::string& title, const std::string& keyword) {
  return RowMatchesSearch(title, "文本", keyword, kFilterAll);
}

}  // namespace

int main() {
  // Titles like the library's: a serial number, then six pieces of Chinese words and letters.
  std::mt19937 random(11);
  const char* const pieces[] = {"问候", "营业时间", "地址", "a", "b", "VIP", "中文", "客户", "您好"};
  std::vector<std::string> titles;
  for (int i = 0; i < kTitles; ++i) {
    std::string title = std::to_string(i);
    for (int n = 0; n < 6; ++n) title += pieces[random() % 9];
    titles.push_back(title);
  }
  std::printf("%-10s %14s %14s %8s %9s\n", "keyword", "bytes ms", "whole rule ms", "ratio", "matches");
  const struct {
    const char* label;  // the console may not show code page 936
    const char* keyword;
  } keywords[] = {{"ab", "ab"}, {"wh", "wh"}, {"yysj", "yysj"}, {"zz", "zz"}, {"(2 CJK)", "中文"}};
  for (const auto& [label, keyword] : keywords) {
    int byteMatches = 0;
    int ruleMatches = 0;
    // The two rules take turns, so a busy moment of the machine falls on both alike.
    std::vector<double> byteTimes;
    std::vector<double> wholeTimes;
    for (int sample = 0; sample < kSamples; ++sample) {
      byteTimes.push_back(PassesMs(titles, ByteMatch, keyword, &byteMatches));
      wholeTimes.push_back(PassesMs(titles, WholeRule, keyword, &ruleMatches));
    }
    const double bytes = Median(byteTimes);
    const double whole = Median(wholeTimes);
    std::printf("%-10s %14.2f %14.2f %8.2f %4d/%-4d\n", label, bytes, whole, whole / bytes, byteMatches, ruleMatches);
  }
  return 0;
}
