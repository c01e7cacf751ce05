#pragma once
// The real (UTF-16) path each row of a library list carries beside its cells: the 路径 cell holds
// only its code page 936 spelling, which two different names can share. Each row's item data
// points to a copy of its own, freed when the row is deleted (RowPath in library_list_view.h reads it).
#include <windows.h>

#include <memory>
#include <string>

#include "common/library_entry.h"

// Makes the list's parent free the rows' copies as the list deletes its rows (LVN_DELETEITEM
// goes to the parent); call once after creating the list.
void KeepRowPaths(HWND list);

// The copy a new row of `entry` carries: its widePath, or its path converted when it has none.
// The row owns it once inserted (LVIF_PARAM); until then the caller does.
std::unique_ptr<std::wstring> NewRowPath(const LibraryEntry& entry);

