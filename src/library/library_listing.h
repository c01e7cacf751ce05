#pragma once
// The library listing: the files of the three library folders as rows of a list view, and the
// layout shared by the main list and the search list.
#include <windows.h>

#include <string>
#include <vector>

// Column indexes of a library row.
enum LibraryColumn { kColumnSerial = 0, kColumnTitle = 1, kColumnKind = 2, kColumnPath = 3 };

// One row of a library list: serial number, title, kind and full path.
struct LibraryRow {
  std::string serial;
  std::string title;
  std::string kind;
  std::string path;
};

// Full paths of the files directly in `folder` that `pattern` matches (folders skipped, hidden and
// system files kept), ascending byte-wise. One pass of the message pump follows every file found,
// so the windows keep responding while a large folder is scanned; a missing folder gives nothing.
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern);

// Adds one row per library file under `resourceDir`: videos, then pictures, then texts, each row
// inserted at the top, so that from the top down the serial numbers read 1 to N. The list is not
// emptied first.
void FillMainList(HWND mainList, const std::string& resourceDir);

// A report-style list view with the four library columns: single selection, full-row selection,
// grid lines, kept in ascending order of column 0 by the control, header not clickable.
HWND CreateLibraryList(HWND parent, int id, int left, int top, int width, int height, HFONT font);

// Inserts a row with an empty column 0, so the sorted list puts it at the top, then writes its
// four cells, which does not move it.
void InsertRowAtTop(HWND list, const LibraryRow& row);

// The text of one cell; empty for a row or column that does not exist. Works from any thread
// (the list executes the read on its own thread).
std::string ListCellText(HWND list, int row, int column);
