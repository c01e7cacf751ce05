#include "library/search_rules.h"

#include "common/gbk_text.h"
#include "library/pinyin_match.h"

bool RowMatchesSearch(const std::string& title, const std::string& kind, const std::string& keyword,
                      const std::string& kindFilter) {
  if (keyword.empty()) return false;
  if (kindFilter != kFilterAll && kind != kindFilter) return false;
  return ContainsOnCharBoundary(title, keyword) || MatchesByInitials(title, keyword);
}
