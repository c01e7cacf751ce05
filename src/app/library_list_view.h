#pragma once
// The two library lists of the QuickInputWindow (the main list and the search list): report-style
// list views with the four library columns, rows kept in ascending order of column 0 by the control.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "common/library_entry.h"

// Column indexes of a library row.
enum LibraryColumn { kColumnSerial = 0, kColumnTitle = 1, kColumnKind = 2, kColumnPath = 3 };

// Single selection, shown also while the list has no focus (the keyword box moves it), full-row
// selection, grid lines, header not clickable; the font of the window.
HWND CreateLibraryList(HWND parent, int id, int left, int top, int width, int height, HFONT font);

// Frees what the list keeps beside its rows (their real paths); whoever created the list calls it
// before the list is destroyed.
void ReleaseLibraryList(HWND list);

// Deletes every row, and the real paths kept for them.
void EmptyLibraryList(HWND list);

// Inserts a row with an empty column 0, so the sorted list puts it at the top, then writes its four
// cells, which does not move it. The row carries the entry's real path (list_view_row_paths.h:
// EmptyLibraryList empties a list and its paths).
void InsertRowAtTop(HWND list, const LibraryEntry& entry);

// Adds rows for `entries` (top down) to the top of the list, in the order given (the list does not
// sort them); painting is left as the caller set it. `betweenSteps`, when given, runs after every
// few hundred rows (a pump pass, so the windows keep answering); its false stops the filling at
// once without touching the list again (it may be gone), and the result is then false.
bool AddRowsAtTop(HWND list, const std::vector<LibraryEntry>& entries,
                  const std::function<bool()>& betweenSteps = nullptr);

// The same with painting held until the end: the list repaints once.
bool InsertRowsAtTop(HWND list, const std::vector<LibraryEntry>& entries,
                     const std::function<bool()>& betweenSteps = nullptr);

// The text of one cell; empty for a row or column that does not exist. Works from any thread
// (the list executes the read on its own thread).
std::string ListCellText(HWND list, int row, int column);

// The row selected first, or -1.
int SelectedRow(HWND list);

// The four cells of a row and its real path (all empty for a row that does not exist).
LibraryEntry RowEntry(HWND list, int row);

// The real path of a row: its copy (see list_view_row_paths.h), or its 路径 cell converted for a
// row that has none. Empty for a row that does not exist. On the list's own thread.
std::wstring RowPath(HWND list, int row);
