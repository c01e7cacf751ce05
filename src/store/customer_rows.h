#pragma once
// The customer list: one row per stored profile as the list shows it, and the search over the
// rows as the user types. Code page 936 texts; no Windows API.
#include <cstddef>
#include <string>
#include <vector>

#include "store/profile_store.h"

// The last note of a dated log (entries "note CR LF stamp CR LF", the stamp "2026-3-6/02:05").
struct LastNote {
  std::string firstLine;  // the note's first line that is not blank
  std::string date;       // its stamp's date ("2026-3-6"); empty for a log without stamps
};
LastNote LastNoteOf(const std::string& log);

struct CustomerRow {
  std::string key;
  std::string remark;
  std::string name;
  std::string mobile;
  LastNote lastNote;
  // What the search looks in, ASCII capitals folded to small letters.
  std::string foldedRemark;
  std::string foldedName;
  std::string foldedMobile;
  std::string foldedLog;
};
CustomerRow MakeCustomerRow(const std::string& key, const std::string& remark, const std::string& name,
                            const std::string& mobile, const std::string& log);

// A field of the row takes a new value (as the store has just written it).
void SetCustomerField(CustomerRow& row, ProfileField field, const std::string& value);

// The row of `key`, its ASCII letters in any case as the table compares keys; npos when none.
std::size_t FindCustomerRow(const std::vector<CustomerRow>& rows, const std::string& key);

// What the search looks for: the typed text without blanks around it, ASCII capitals folded.
std::string SearchFragment(const std::string& typed);

// Whether the remark, name, mobile or log holds `fragment` (a SearchFragment), starting on a
// character boundary. Every row holds the empty fragment.
bool RowMatches(const CustomerRow& row, const std::string& fragment);

// One search over the rows, run a slice at a time so the window showing them never waits long.
class CustomerSearch {
 public:
  CustomerSearch() = default;
  explicit CustomerSearch(const std::string& typed) : fragment_(SearchFragment(typed)) {}
  // Looks at up to `count` more rows; true once every row has been looked at.
  bool Step(const std::vector<CustomerRow>& rows, std::size_t count);
  const std::string& fragment() const { return fragment_; }
  // Indexes of the matching rows looked at so far, in the order of `rows`.
  const std::vector<std::size_t>& matches() const { return matches_; }

 private:
  std::string fragment_;
  std::size_t next_ = 0;
  std::vector<std::size_t> matches_;
};

// Every matching row at once.
std::vector<std::size_t> FilterCustomerRows(const std::vector<CustomerRow>& rows, const std::string& typed);
