/*
 * Keeps each library list's row paths in a RowPaths store hung on the list as a window property,
 * each row's item data numbering its path. KeepRowPaths replaces any earlier store; ForgetRowPaths
 * frees it and must run before the list is destroyed.
 */
#include "app/list_view_row_paths.h"

#include <memory>

#include "delivery/chat_delivery.h"

namespace {

const char kStoreProperty[] = "ChatDockRowPaths";

}  // namespace

LPARAM RowPaths::Add(const LibraryEntry& entry) {
  paths_.push_back(RealPathOf(entry));
  return static_cast<LPARAM>(paths_.size());  // its number: the index plus one, so 0 means none
}

const std::wstring* RowPaths::Find(LPARAM data) const {
  // With three paths kept, data 3 gives paths_[2]; data 0 or 4 gives null.
  if (data <= 0 || static_cast<std::size_t>(data) > paths_.size()) return nullptr;
  return &paths_[static_cast<std::size_t>(data) - 1];
}

void KeepRowPaths(HWND list) {
  ForgetRowPaths(list);
  auto store = std::make_unique<RowPaths>();
  // When SetPropA fails, the unique_ptr frees the store and the list has none.
  if (SetPropA(list, kStoreProperty, store.get())) store.release();  // the list's now
}

void ForgetRowPaths(HWND list) { std::unique_ptr<RowPaths> gone(static_cast<RowPaths*>(RemovePropA(list, kStoreProperty))); }

RowPaths* RowPathsOf(HWND list) { return static_cast<RowPaths*>(GetPropA(list, kStoreProperty)); }
