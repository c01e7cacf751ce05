#include "app/library_list_view.h"

#include <commctrl.h>

#include <algorithm>

#include "app/list_view_row_paths.h"
#include "delivery/chat_delivery.h"
#include "library/library_rows.h"
#include "platform/scoped.h"
#include "platform/text_convert.h"
#include "platform/window_kit.h"

namespace {

struct ColumnLayout {
  const char* header;
  int width;
  int format;
};

// Rows added between two steps of a long filling: a few milliseconds' work.
constexpr std::size_t kRowsPerStep = 200;

const ColumnLayout kColumns[] = {
    {"序号", 40, LVCFMT_LEFT},
    {"标题", 100, LVCFMT_CENTER},
    {"类型", 40, LVCFMT_CENTER},
    {"路径", 50, LVCFMT_LEFT},
};

// The rows of a list made by CreateVirtualLibraryList, owned by the list through this property.
const char kRowsProperty[] = "ChatDockLibraryRows";

LibraryRows* RowsOf(HWND list) { return static_cast<LibraryRows*>(GetPropA(list, kRowsProperty)); }

const std::string& CellOf(const LibraryEntry& entry, int column) {
  switch (column) {
    case kColumnSerial: return entry.serial;
    case kColumnTitle: return entry.title;
    case kColumnKind: return entry.kind;
    default: return entry.path;
  }
}

template <typename Char>
void CopyCell(const std::basic_string<Char>& text, Char* buffer, int size) {
  if (!buffer || size <= 0) return;
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), buffer);
  buffer[length] = 0;
}

// Typing in a list finds the next row, from `start` round to it, whose serial number starts with
// (LVFI_PARTIAL) or is (LVFI_STRING) `typed`, letters of any case alike; -1 for none or another
// kind of search.
int FindRowTyped(const LibraryRows& rows, int start, UINT flags, const std::string& typed) {
  const int count = static_cast<int>(rows.Count());
  if (count == 0 || typed.empty() || !(flags & (LVFI_STRING | LVFI_PARTIAL))) return -1;
  const bool partial = (flags & LVFI_PARTIAL) != 0;
  start = std::max(0, std::min(start, count - 1));
  for (int step = 0; step < count; ++step) {
    const int row = (start + step) % count;
    const std::string& serial = rows.At(static_cast<std::size_t>(row))->serial;
    if (serial.size() < typed.size() || (!partial && serial.size() != typed.size())) continue;
    if (CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, serial.c_str(), static_cast<int>(typed.size()),
                       typed.c_str(), static_cast<int>(typed.size())) == CSTR_EQUAL) {
      return row;
    }
  }
  return -1;
}

void SetRowCount(HWND list, std::size_t count) {
  SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
}

// The virtual list's rows moved down by `shift`: its selection and focus move with them.
void MoveSelectionDown(HWND list, int selected, int shift) {
  if (selected < 0 || shift == 0) return;
  LVITEMA item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(selected + shift), reinterpret_cast<LPARAM>(&item));
}

// Rows repainted leave the column header alone (WS_CLIPCHILDREN): under Wine a themed header costs
// 5 ms and more to draw, and a search repaints its list's rows at the end of every search.
HWND MakeList(HWND parent, int id, int left, int top, int width, int height, HFONT font, DWORD rowsStyle) {
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                      LVS_NOSORTHEADER | LVS_SHOWSELALWAYS | rowsStyle;
  HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", style, left, top, width, height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (!list) return nullptr;
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int index = 0; index < 4; ++index) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = kColumns[index].format;
    column.cx = kColumns[index].width;
    column.pszText = const_cast<char*>(kColumns[index].header);
    column.iSubItem = index;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

void SetCellText(HWND list, int row, int column, const std::string& text) {
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

HWND CreateLibraryList(HWND parent, int id, int left, int top, int width, int height, HFONT font) {
  HWND list = MakeList(parent, id, left, top, width, height, font, LVS_SORTASCENDING);
  if (list) KeepRowPaths(list);
  return list;
}

HWND CreateVirtualLibraryList(HWND parent, int id, int left, int top, int width, int height, HFONT font) {
  HWND list = MakeList(parent, id, left, top, width, height, font, LVS_OWNERDATA);
  if (!list) return nullptr;
  PrimeListRowMetrics(list);
  auto rows = std::make_unique<LibraryRows>();
  if (!SetPropA(list, kRowsProperty, rows.get())) {
    DestroyWindow(list);
    return nullptr;
  }
  rows.release();  // the list's now
  return list;
}

bool AnswerLibraryListNotify(NMHDR& header, LRESULT* result) {
  LibraryRows* rows = header.hwndFrom ? RowsOf(header.hwndFrom) : nullptr;
  if (!rows) return false;
  *result = 0;
  switch (header.code) {
    case LVN_GETDISPINFOA: {
      LVITEMA& item = reinterpret_cast<NMLVDISPINFOA&>(header).item;
      const LibraryEntry* entry = item.iItem >= 0 ? rows->At(static_cast<std::size_t>(item.iItem)) : nullptr;
      // A text cut at the buffer's end fills it: ListCellText sees that and asks with a larger one.
      if (entry && (item.mask & LVIF_TEXT)) CopyCell(CellOf(*entry, item.iSubItem), item.pszText, item.cchTextMax);
      return true;
    }
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(header).item;
      const LibraryEntry* entry = item.iItem >= 0 ? rows->At(static_cast<std::size_t>(item.iItem)) : nullptr;
      if (entry && (item.mask & LVIF_TEXT)) {
        CopyCell(GbkToWide(CellOf(*entry, item.iSubItem)), item.pszText, item.cchTextMax);
      }
      return true;
    }
    case LVN_ODFINDITEMA: {
      const NMLVFINDITEMA& find = reinterpret_cast<NMLVFINDITEMA&>(header);
      *result = FindRowTyped(*rows, find.iStart, find.lvfi.flags, find.lvfi.psz ? find.lvfi.psz : "");
      return true;
    }
    case LVN_ODFINDITEMW: {
      const NMLVFINDITEMW& find = reinterpret_cast<NMLVFINDITEMW&>(header);
      *result = FindRowTyped(*rows, find.iStart, find.lvfi.flags, find.lvfi.psz ? WideToGbk(find.lvfi.psz) : "");
      return true;
    }
    case LVN_DELETEITEM: {
      const int row = reinterpret_cast<NMLISTVIEW&>(header).iItem;
      if (row >= 0) rows->Erase(static_cast<std::size_t>(row));
      return true;
    }
    case LVN_DELETEALLITEMS:
      rows->Clear();
      *result = TRUE;  // no notice per row
      return true;
  }
  return false;
}

void ReleaseLibraryList(HWND list) {
  ForgetRowPaths(list);
  std::unique_ptr<LibraryRows> gone(static_cast<LibraryRows*>(RemovePropA(list, kRowsProperty)));
}

void EmptyLibraryList(HWND list) {
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  if (RowPaths* paths = RowPathsOf(list)) paths->Clear();
  if (LibraryRows* rows = RowsOf(list)) rows->Clear();
}

void TakeBackListPaintingUnseen(HWND list) {
  // DefWindowProc's handling takes the list out of drawing while the list view's own handling sets
  // its scroll bars, then makes it drawable again; what the list view invalidated waits for the frame.
  DefWindowProcA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  DefWindowProcA(list, WM_SETREDRAW, TRUE, 0);
  ValidateRect(list, nullptr);
}

void DrawListFrameThenRows(HWND list) {
  // The frame is drawn now, through the system's own painting, so that no later paint draws it
  // again: asked to paint at once, the system paints a window only when its client area has
  // something to paint, and one pixel of the rows costs next to nothing.
  RECT client, whole;
  if (GetClientRect(list, &client) && client.bottom > client.top && GetWindowRect(list, &whole)) {
    // The whole frame, in client coordinates: the scroll bars may have come or gone unseen.
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&whole), 2);
    const ScopedGdiObject frame(CreateRectRgnIndirect(&whole));
    const ScopedGdiObject inside(CreateRectRgnIndirect(&client));
    if (frame && inside && CombineRgn(static_cast<HRGN>(frame.get()), static_cast<HRGN>(frame.get()),
                                      static_cast<HRGN>(inside.get()), RGN_DIFF) != ERROR) {
      RedrawWindow(list, nullptr, static_cast<HRGN>(frame.get()), RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
    }
    const RECT pixel = {client.left, client.bottom - 1, client.left + 1, client.bottom};
    RedrawWindow(list, &pixel, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
  }
  // The header may have been resized unseen, with the scroll bars.
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ShowLibraryRows(HWND list, std::shared_ptr<const std::vector<LibraryEntry>> topDown) {
  EmptyLibraryList(list);
  if (LibraryRows* rows = RowsOf(list)) {
    rows->Show(std::move(topDown));
    SetRowCount(list, rows->Count());
    return;
  }
  if (topDown) InsertRowsAtTop(list, *topDown);
}

void InsertRowAtTop(HWND list, const LibraryEntry& entry) {
  if (RowsOf(list)) {
    AddRowsAtTop(list, {entry});
    return;
  }
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = 0;
  item.pszText = const_cast<char*>("");
  RowPaths* paths = RowPathsOf(list);
  item.lParam = paths ? paths->Add(entry) : 0;
  const LRESULT index = SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  if (index < 0) return;
  const int at = static_cast<int>(index);
  SetCellText(list, at, kColumnSerial, entry.serial);
  SetCellText(list, at, kColumnTitle, entry.title);
  SetCellText(list, at, kColumnKind, entry.kind);
  SetCellText(list, at, kColumnPath, entry.path);
}

bool AddRowsAtTop(HWND list, const std::vector<LibraryEntry>& entries, const std::function<bool()>& betweenSteps) {
  if (entries.empty()) return true;
  if (LibraryRows* rows = RowsOf(list)) {
    const int selected = SelectedRow(list);
    rows->AddAtTop(entries);
    SetRowCount(list, rows->Count());
    MoveSelectionDown(list, selected, static_cast<int>(entries.size()));
    return true;
  }
  // A sorting list compares each new row with the rows it holds. The rows come in their final
  // order: the list takes them as they come, with its sorting held off and room made for all.
  const LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
  const bool sorting = (style & LVS_SORTASCENDING) != 0;
  if (sorting) SetWindowLongPtrA(list, GWL_STYLE, style & ~static_cast<LONG_PTR>(LVS_SORTASCENDING));
  const LRESULT held = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(held) + entries.size(), LVSICF_NOINVALIDATEALL);
  RowPaths* paths = RowPathsOf(list);
  int at = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const LibraryEntry& entry = entries[i];
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<char*>(entry.serial.c_str());
    item.lParam = paths ? paths->Add(entry) : 0;
    const LRESULT index = SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    if (index >= 0) {
      SetCellText(list, static_cast<int>(index), kColumnTitle, entry.title);
      SetCellText(list, static_cast<int>(index), kColumnKind, entry.kind);
      SetCellText(list, static_cast<int>(index), kColumnPath, entry.path);
      at = static_cast<int>(index) + 1;
    }
    if (betweenSteps && (i + 1) % kRowsPerStep == 0 && i + 1 < entries.size() && !betweenSteps()) return false;
  }
  if (sorting) SetWindowLongPtrA(list, GWL_STYLE, style);
  return true;
}

bool InsertRowsAtTop(HWND list, const std::vector<LibraryEntry>& entries, const std::function<bool()>& betweenSteps) {
  if (RowsOf(list)) return AddRowsAtTop(list, entries);
  // A shown list view repaints and scrolls on every insertion; painting once at the end is far quicker.
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  if (!AddRowsAtTop(list, entries, betweenSteps)) return false;
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  return true;
}

std::string ListCellText(HWND list, int row, int column) {
  if (row < 0 || column < 0) return std::string();
  // The control copies at most the buffer's size less one; a full buffer may mean a cut text.
  for (std::size_t size = 512; size <= 65536; size *= 4) {
    std::string buffer(size, '\0');
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = &buffer[0];
    item.cchTextMax = static_cast<int>(size);
    const LRESULT length = SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    if (length <= 0) return std::string();
    if (static_cast<std::size_t>(length) < size - 1) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer.substr(0, buffer.find('\0'));
    }
  }
  return std::string();
}

int SelectedRow(HWND list) {
  if (!list) return -1;
  return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

LibraryEntry RowEntry(HWND list, int row) {
  if (const LibraryRows* rows = RowsOf(list)) {
    const LibraryEntry* entry = row >= 0 ? rows->At(static_cast<std::size_t>(row)) : nullptr;
    if (!entry) return LibraryEntry();
    LibraryEntry copy = *entry;
    copy.widePath = RealPathOf(*entry);
    return copy;
  }
  return {ListCellText(list, row, kColumnSerial), ListCellText(list, row, kColumnTitle),
          ListCellText(list, row, kColumnKind), ListCellText(list, row, kColumnPath), RowPath(list, row)};
}

std::wstring RowPath(HWND list, int row) {
  if (row < 0) return std::wstring();
  if (const LibraryRows* rows = RowsOf(list)) {
    const LibraryEntry* entry = rows->At(static_cast<std::size_t>(row));
    return entry ? RealPathOf(*entry) : std::wstring();
  }
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return std::wstring();
  const RowPaths* paths = RowPathsOf(list);
  if (const std::wstring* path = paths ? paths->Find(item.lParam) : nullptr) return *path;
  return GbkToWide(ListCellText(list, row, kColumnPath));
}
