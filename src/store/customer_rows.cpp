/*
 * Builds the customer list's rows and searches them. MakeCustomerRow keeps the four texts, a
 * case-folded copy of each for the search, and the log's last note, found by splitting the log
 * into lines and looking backwards for stamp lines. SetCustomerField keeps the folded copy and the
 * note in step with the one field that changed. A search folds the typed text once, then
 * CustomerSearch::Step walks the rows from where it last stopped; FilterCustomerRows is a single
 * Step over all rows.
 */
#include "store/customer_rows.h"

#include "common/gbk_text.h"

namespace {

struct Line {
  std::size_t begin;
  std::size_t end;  // without the line break
};

// Every line is listed: an empty text gives one empty line, a text ending in "\n" gives an empty
// last line, and a "\r" just before a break is left out of its line.
std::vector<Line> LinesOf(const std::string& text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t feed = text.find('\n', begin);
    std::size_t end = feed == std::string::npos ? text.size() : feed;
    if (end > begin && text[end - 1] == '\r') --end;
    lines.push_back({begin, end});
    if (feed == std::string::npos) return lines;
    begin = feed + 1;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `min` to `max` digits at `pos`; false when there are fewer than `min`.
bool SkipDigits(const std::string& text, std::size_t* pos, std::size_t end, int min, int max) {
  int count = 0;
  // Stops after `max` digits even when more follow: with max 2, "123" leaves `pos` on "3", so the
  // separator the caller checks next fails.
  while (*pos < end && count < max && IsDigit(text[*pos])) {
    ++*pos;
    ++count;
  }
  return count >= min;
}

bool SkipChar(const std::string& text, std::size_t* pos, std::size_t end, const char* accepted) {
  if (*pos >= end) return false;
  for (const char* c = accepted; *c; ++c) {
    if (text[*pos] == *c) {
      ++*pos;
      return true;
    }
  }
  return false;
}

// A stamp line "2026-3-6/02:05" (a blank instead of "/" and seconds are taken too); `dateEnd`
// receives where its date ends.
bool IsStampLine(const std::string& text, const Line& line, std::size_t* dateEnd) {
  std::size_t pos = line.begin;
  const std::size_t end = line.end;
  if (!SkipDigits(text, &pos, end, 4, 4) || !SkipChar(text, &pos, end, "-") || !SkipDigits(text, &pos, end, 1, 2) ||
      !SkipChar(text, &pos, end, "-") || !SkipDigits(text, &pos, end, 1, 2)) {
    return false;
  }
  *dateEnd = pos;
  // After the date come "/" or a blank, an hour of one or two digits, ":" and minutes of exactly
  // two; "2026-3-6 2:05" passes, "2026-3-6/2:5" does not.
  if (!SkipChar(text, &pos, end, "/ ") || !SkipDigits(text, &pos, end, 1, 2) || !SkipChar(text, &pos, end, ":") ||
      !SkipDigits(text, &pos, end, 2, 2)) {
    return false;
  }
  // Seconds are optional, but anything after the minutes must be ":" and two digits, and then the
  // line must end: "…/02:05:07" passes, "…/02:05x" fails.
  if (pos < end && !(SkipChar(text, &pos, end, ":") && SkipDigits(text, &pos, end, 2, 2))) return false;
  return pos == end;
}

// Only blanks and tabs count; an empty line is blank.
bool IsBlank(const std::string& text, const Line& line) {
  for (std::size_t pos = line.begin; pos < line.end; ++pos) {
    if (text[pos] != ' ' && text[pos] != '\t') return false;
  }
  return true;
}

}  // namespace

LastNote LastNoteOf(const std::string& log) {
  const std::vector<Line> lines = LinesOf(log);
  LastNote note;
  // The note runs from after the stamp before it (or the log's start) to its own stamp.
  std::size_t noteEnd = lines.size();
  std::size_t dateEnd = 0;
  // Looks backwards for the last stamp line; without one, `date` stays empty and `noteEnd` stays
  // past the last line, so the whole log is the note. Text after the last stamp belongs to no
  // note.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (IsStampLine(log, lines[i], &dateEnd)) {
      note.date = log.substr(lines[i].begin, dateEnd - lines[i].begin);
      noteEnd = i;
      break;
    }
  }
  std::size_t noteBegin = 0;
  for (std::size_t i = noteEnd; i-- > 0;) {
    std::size_t unused = 0;
    if (IsStampLine(log, lines[i], &unused)) {
      noteBegin = i + 1;
      break;
    }
  }
  for (std::size_t i = noteBegin; i < noteEnd; ++i) {
    if (!IsBlank(log, lines[i])) {
      note.firstLine = log.substr(lines[i].begin, lines[i].end - lines[i].begin);
      break;
    }
  }
  return note;
}

CustomerRow MakeCustomerRow(const std::string& key, const std::string& remark, const std::string& name,
                            const std::string& mobile, const std::string& log) {
  CustomerRow row;
  row.key = key;
  row.remark = remark;
  row.name = name;
  row.mobile = mobile;
  row.lastNote = LastNoteOf(log);
  row.foldedRemark = FoldAsciiCase(remark);
  row.foldedName = FoldAsciiCase(name);
  row.foldedMobile = FoldAsciiCase(mobile);
  row.foldedLog = FoldAsciiCase(log);
  return row;
}

void SetCustomerField(CustomerRow& row, ProfileField field, const std::string& value) {
  switch (field) {
    case ProfileField::kRemark:
      row.remark = value;
      row.foldedRemark = FoldAsciiCase(value);
      break;
    case ProfileField::kName:
      row.name = value;
      row.foldedName = FoldAsciiCase(value);
      break;
    case ProfileField::kMobile:
      row.mobile = value;
      row.foldedMobile = FoldAsciiCase(value);
      break;
    case ProfileField::kLog:
      row.lastNote = LastNoteOf(value);
      row.foldedLog = FoldAsciiCase(value);
      break;
  }
}

std::size_t FindCustomerRow(const std::vector<CustomerRow>& rows, const std::string& key) {
  const std::string folded = FoldAsciiCase(key);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Keys of another length are passed over without being folded.
    if (rows[i].key.size() == key.size() && FoldAsciiCase(rows[i].key) == folded) return i;
  }
  return std::string::npos;
}

std::string SearchFragment(const std::string& typed) {
  const std::size_t begin = typed.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  const std::size_t end = typed.find_last_not_of(" \t");
  // `end` exists because `begin` did; "  Ab \t" gives "ab".
  return FoldAsciiCase(typed.substr(begin, end - begin + 1));
}

bool RowMatches(const CustomerRow& row, const std::string& fragment) {
  if (fragment.empty()) return true;
  // Only the folded copies are searched, so the fragment must already be folded, as SearchFragment
  // leaves it.
  for (const std::string* text : {&row.foldedRemark, &row.foldedName, &row.foldedMobile, &row.foldedLog}) {
    if (FindPartOnCharBoundary(*text, fragment) != std::string::npos) return true;
  }
  return false;
}

bool CustomerSearch::Step(const std::vector<CustomerRow>& rows, std::size_t count) {
  // A later Step resumes at `next_`, so every call of one search must pass the same rows.
  for (; next_ < rows.size() && count > 0; ++next_, --count) {
    if (RowMatches(rows[next_], fragment_)) matches_.push_back(next_);
  }
  return next_ >= rows.size();
}

std::vector<std::size_t> FilterCustomerRows(const std::vector<CustomerRow>& rows, const std::string& typed) {
  CustomerSearch search(typed);
  search.Step(rows, rows.size());
  return search.matches();
}
