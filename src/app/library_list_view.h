#pragma once
// The library lists: report-style list views with the four library columns. A list keeps its rows
// one of two ways:
// - its rows' texts in the control, kept in ascending order of column 0 by the control
//   (CreateLibraryList);
// - its rows beside it, the control holding only their number and asking its parent for a cell
//   when it paints or is read (CreateVirtualLibraryList): filling and emptying cost nothing per
//   row. The parent passes its notifications through AnswerLibraryListNotify.
// The functions below serve both.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/library_entry.h"

// Column indexes of a library row.
enum LibraryColumn { kColumnSerial = 0, kColumnTitle = 1, kColumnKind = 2, kColumnPath = 3 };

// Single selection, shown also while the list has no focus (the keyword box moves it), full-row
// selection, grid lines, header not clickable; the font of the window.
HWND CreateLibraryList(HWND parent, int id, int left, int top, int width, int height, HFONT font);
// The same, its rows kept beside it: what the rows added show is where they were put.
HWND CreateVirtualLibraryList(HWND parent, int id, int left, int top, int width, int height, HFONT font);

// What the parent of a list made by CreateVirtualLibraryList passes each WM_NOTIFY through: true
// when it was a list's question (a cell's text, a row found by typing, rows deleted), answered
// with `*result`.
bool AnswerLibraryListNotify(NMHDR& header, LRESULT* result);

// The list's rows become `topDown`; painting is left as the caller set it. A list that keeps its
// rows beside it shares them; a list that keeps texts is emptied and filled.
void ShowLibraryRows(HWND list, std::shared_ptr<const std::vector<LibraryEntry>> topDown);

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
// few hundred rows a list that keeps texts takes (a pump pass, so the windows keep answering); its
// false stops the filling at once without touching the list again (it may be gone), and the result
// is then false. A list that keeps its rows beside it takes them all at once; the row selected
// stays selected.
bool AddRowsAtTop(HWND list, const std::vector<LibraryEntry>& entries,
                  const std::function<bool()>& betweenSteps = nullptr);

// The same with painting held until the end: the list repaints once.
bool InsertRowsAtTop(HWND list, const std::vector<LibraryEntry>& entries,
                     const std::function<bool()>& betweenSteps = nullptr);

// Painting held with WM_SETREDRAW is taken back in two steps, so that no single message draws much
// (under Wine the list's scroll bars are themed, about 5 ms each, and the list view sets them with
// drawing up to four times when it takes painting back). The first step recomputes the scroll bars
// and draws nothing; the second, in a later message, draws the frame with its scroll bars once and
// leaves the rows and the header to the next paint.
void TakeBackListPaintingUnseen(HWND list);
void DrawListFrameThenRows(HWND list);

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
