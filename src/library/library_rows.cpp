/*
 * Indexes rows from the top across two parts: rows added at the top, kept bottom up in above_,
 * then the shared listing in below_. Adding a block only appends, so older added rows never shift.
 */
#include "library/library_rows.h"

#include <utility>

const LibraryEntry* LibraryRows::At(std::size_t row) const {
  // above_ runs bottom up: with 3 added rows, row 0 is above_[2], and row 3 is below_[0].
  if (row < above_.size()) return &above_[above_.size() - 1 - row];
  row -= above_.size();
  if (!below_ || row >= below_->size()) return nullptr;
  return &(*below_)[row];
}

void LibraryRows::Show(std::shared_ptr<const std::vector<LibraryEntry>> topDown) {
  above_.clear();
  below_ = std::move(topDown);
}

void LibraryRows::AddAtTop(const std::vector<LibraryEntry>& topDown) {
  above_.reserve(above_.size() + topDown.size());
  // Walking topDown backwards keeps above_ bottom up, so topDown's first entry becomes row 0.
  for (auto entry = topDown.rbegin(); entry != topDown.rend(); ++entry) above_.push_back(*entry);
}

void LibraryRows::Erase(std::size_t row) {
  if (row < above_.size()) {
    above_.erase(above_.begin() + static_cast<std::ptrdiff_t>(above_.size() - 1 - row));
    return;
  }
  row -= above_.size();
  if (!below_ || row >= below_->size()) return;
  // The listing is shared: this list takes a copy of its own without the row.
  auto rest = std::make_shared<std::vector<LibraryEntry>>(*below_);
  rest->erase(rest->begin() + static_cast<std::ptrdiff_t>(row));
  below_ = std::move(rest);
}

void LibraryRows::Clear() {
  above_.clear();
  below_.reset();
}
