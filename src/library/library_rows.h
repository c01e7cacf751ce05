#pragma once
// The rows a library list shows, top down, held beside a list that keeps no texts of its own (the
// list asks for a cell when it paints or is read). Rows come as a whole listing, shared with
// whoever listed it, and in blocks added above the rows there (search results, single rows).
#include <cstddef>
#include <memory>
#include <vector>

#include "common/library_entry.h"

class LibraryRows {
 public:
  std::size_t Count() const { return above_.size() + (below_ ? below_->size() : 0); }
  // The row at `row` from the top; null past the end.
  const LibraryEntry* At(std::size_t row) const;
  // The rows become `topDown`, shared, not copied.
  void Show(std::shared_ptr<const std::vector<LibraryEntry>> topDown);
  // `topDown` goes above the rows there, in the order given.
  void AddAtTop(const std::vector<LibraryEntry>& topDown);
  // Removes one row; a row past the end removes nothing.
  void Erase(std::size_t row);
  void Clear();

 private:
  std::vector<LibraryEntry> above_;                   // rows added at the top, bottom up
  std::shared_ptr<const std::vector<LibraryEntry>> below_;  // the listing under them, top down
};
