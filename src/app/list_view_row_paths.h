#pragma once
// The real (UTF-16) path each row of a library list carries beside its cells: the 路径 cell holds
// only its code page 936 spelling, which two different names can share. The paths of a list's rows
// are kept beside the list, each row's item data numbering its path there (RowPath in
// library_list_view.h reads it). Nothing watches the list's messages for this: under Wine a
// subclass makes every message of a window far dearer, more than the rows themselves cost.
#include <windows.h>

#include <string>
#include <vector>

#include "common/library_entry.h"

class RowPaths {
 public:
  // Keeps the path a new row of `entry` carries (its widePath, or its path converted when it has
  // none) and returns the row's item data for it.
  LPARAM Add(const LibraryEntry& entry);
  // The path a row's item data numbers; null when there is none (not kept, or kept no longer).
  const std::wstring* Find(LPARAM data) const;
  // Forgets every path kept (the list has been emptied).
  void Clear() { paths_.clear(); }

 private:
  std::vector<std::wstring> paths_;
};

// Gives the list its store of row paths, and frees it again (before the list is destroyed).
void KeepRowPaths(HWND list);
void ForgetRowPaths(HWND list);
// The list's store; null for a list without one.
RowPaths* RowPathsOf(HWND list);
