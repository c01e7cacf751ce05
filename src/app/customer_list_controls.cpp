// The customer list window's controls, and the cells of its list, which the list asks for as it
// paints (it holds no texts of its own, so tens of thousands of rows cost nothing to show).
#include "app/customer_list_state.h"

#include <cstring>

#include "common/gbk_text.h"
#include "platform/window_kit.h"

namespace {

// The same id KeyProc passes to RemoveWindowSubclass when a subclassed control gets WM_NCDESTROY.
constexpr UINT_PTR kSubclassId = 1;

struct ColumnLayout {
  const char* header;
  int width;
};

// The order must follow the CustomerColumn enum: each column's index becomes its iSubItem, which
// CellText switches on.
const ColumnLayout kColumns[] = {
    {"备注", 120}, {"姓名", 70}, {"手机", 100}, {"最近记录", 165}, {"记录日期", 70}, {"绝对识别值", 85},
};

HWND CreateCustomerList(CustomerListState& state, int left, int top, int width, int height) {
  // With LVS_OWNERDATA the list keeps only a row count, and it asks FillCustomerCell for each cell
  // as it paints.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                      LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
  HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", style, left, top, width, height, state.window,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCustomerListViewId)),
                              GetModuleHandleA(nullptr), nullptr);
  if (!list) return nullptr;
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.get()), FALSE);
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int index = 0; index < static_cast<int>(sizeof kColumns / sizeof kColumns[0]); ++index) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = kColumns[index].width;
    column.pszText = const_cast<char*>(kColumns[index].header);
    column.iSubItem = index;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
  }
  PrimeListRowMetrics(list);
  return list;
}

// Returns a pointer into the row, so nothing is copied per cell; an unknown column gives null,
// which FillCustomerCell shows as an empty cell.
const std::string* CellText(const CustomerRow& row, int column) {
  switch (column) {
    case kColumnRemark: return &row.remark;
    case kColumnName: return &row.name;
    case kColumnMobile: return &row.mobile;
    case kColumnLastNote: return &row.lastNote.firstLine;
    case kColumnNoteDate: return &row.lastNote.date;
    case kColumnKey: return &row.key;
  }
  return nullptr;
}

// Copies what fits into the list's buffer, never half a double-byte character.
void CopyCell(const std::string& text, char* buffer, int capacity) {
  // The buffer needs room for the terminating zero, so a capacity of 0 or less writes nothing.
  if (!buffer || capacity <= 0) return;
  // Example: capacity 5 and "a" followed by two double-byte characters (5 bytes) gives length 4;
  // the walk goes 0→1→3, and the next step to 5 would pass 4, so 3 bytes are copied.
  std::size_t length = text.size() < static_cast<std::size_t>(capacity - 1) ? text.size() : capacity - 1;
  std::size_t whole = 0;
  while (whole < length) {
    const std::size_t next = whole + (IsGbkLeadByte(static_cast<unsigned char>(text[whole])) ? 2 : 1);
    if (next > length) break;
    whole = next;
  }
  std::memcpy(buffer, text.data(), whole);
  buffer[whole] = '\0';
}

}  // namespace

// Maps a list item through `shown` to its index in `rows`; -1 (LVM_GETNEXTITEM with no selection)
// and any item past the shown rows give null.
const CustomerRow* CustomerListState::ShownRow(int item) const {
  if (item < 0 || static_cast<std::size_t>(item) >= shown.size()) return nullptr;
  return &rows[shown[static_cast<std::size_t>(item)]];
}

bool BuildCustomerListControls(CustomerListState& state, SUBCLASSPROC keyProc) {
  // The font is created first so every child below gets it; `state` owns it for the window's life.
  state.font.reset(CreateUiFont());
  HFONT font = state.font.get();
  CreateChildControl(state.window, kCustomerSearchLabelId, "STATIC", "查找：", SS_LEFTNOWORDWRAP, 0, 8, 12, 40, 20,
                     font);
  state.searchBox = CreateChildControl(state.window, kCustomerSearchBoxId, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL,
                                       WS_EX_CLIENTEDGE, 48, 9, 280, 22, font);
  state.status = CreateChildControl(state.window, kCustomerStatusLabelId, "STATIC", "", SS_LEFTNOWORDWRAP, 0, 340, 12,
                                    200, 20, font);
  state.exportButton = CreateChildControl(state.window, kCustomerExportButtonId, "BUTTON", "导出表格",
                                          WS_TABSTOP | BS_PUSHBUTTON, 0, 552, 8, 90, 24, font);
  state.list = CreateCustomerList(state, 8, 40, 636, 400);
  state.progress = CreateChildControl(state.window, kCustomerProgressBarId, PROGRESS_CLASSA, "", 0, 0, 8, 446, 636,
                                      16, nullptr);
  // On false, CustomerListProc fails WM_CREATE with -1, so the window is not made.
  if (!state.searchBox || !state.status || !state.exportButton || !state.list || !state.progress) return false;
  // A range of 0 to 1000 lets ShowExportProgress set the bar in thousandths of the export.
  SendMessageA(state.progress, PBM_SETRANGE32, 0, 1000);
  // KeyProc reads `state` from this subclass data; the state is deleted only at the parent's
  // WM_NCDESTROY, which comes after its children are destroyed.
  SetWindowSubclass(state.searchBox, keyProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&state));
  SetWindowSubclass(state.list, keyProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&state));
  return true;
}

void FillCustomerCell(const CustomerListState& state, NMLVDISPINFOA& info) {
  // Only text is supplied; requests for other item parts are left as they are.
  if (!(info.item.mask & LVIF_TEXT)) return;
  const CustomerRow* row = state.ShownRow(info.item.iItem);
  const std::string* text = row ? CellText(*row, info.item.iSubItem) : nullptr;
  // A missing row or column still writes an empty string, so the list never draws whatever was
  // left in its buffer.
  CopyCell(text ? *text : std::string(), info.item.pszText, info.item.cchTextMax);
}
