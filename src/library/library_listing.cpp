#include "library/library_listing.h"

#include <commctrl.h>

#include "common/message_pump.h"
#include "library/library_folders.h"
#include "library/listing_rules.h"
#include "platform/scoped.h"

namespace {

struct ColumnLayout {
  const char* header;
  int width;
  int format;
};

const ColumnLayout kColumns[] = {
    {"序号", 40, LVCFMT_LEFT},
    {"标题", 100, LVCFMT_CENTER},
    {"类型", 40, LVCFMT_CENTER},
    {"路径", 50, LVCFMT_LEFT},
};

void SetCellText(HWND list, int row, int column, const std::string& text) {
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern) {
  const std::string base = WithTrailingBackslash(folder);
  std::vector<std::string> found;
  WIN32_FIND_DATAA entry;
  ScopedFind search(FindFirstFileA((base + pattern).c_str(), &entry));
  if (!search) return found;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    found.push_back(base + entry.cFileName);
    PumpMessagesOnce();
  } while (FindNextFileA(search.get(), &entry));
  return SortPathList(found);
}

void FillMainList(HWND mainList, const std::string& resourceDir) {
  // All three scans finish before the first row goes in: handlers run by the scans' message pump
  // see the list as the caller left it.
  const std::vector<std::string> texts =
      ListFolderFiles(LibraryFolderPath(resourceDir, kTextFolder), kTextFolder.pattern);
  const std::vector<std::string> pictures =
      ListFolderFiles(LibraryFolderPath(resourceDir, kPictureFolder), kPictureFolder.pattern);
  const std::vector<std::string> videos =
      ListFolderFiles(LibraryFolderPath(resourceDir, kVideoFolder), kVideoFolder.pattern);

  std::vector<std::string> entries = videos;
  entries.insert(entries.end(), pictures.begin(), pictures.end());
  entries.insert(entries.end(), texts.begin(), texts.end());

  // A shown list view repaints and scrolls on every insertion; painting once at the end is far quicker.
  SendMessageA(mainList, WM_SETREDRAW, FALSE, 0);
  const std::size_t count = entries.size();
  for (std::size_t d = 1; d <= count; ++d) {
    const std::string& path = entries[d - 1];
    InsertRowAtTop(mainList, {std::to_string(count - d + 1), TitleOf(path), KindOf(path), path});
  }
  SendMessageA(mainList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(mainList, nullptr, TRUE);
}

HWND CreateLibraryList(HWND parent, int id, int left, int top, int width, int height, HFONT font) {
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SORTASCENDING | LVS_SINGLESEL |
                      LVS_NOSORTHEADER;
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

void InsertRowAtTop(HWND list, const LibraryRow& row) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = 0;
  item.pszText = const_cast<char*>("");
  const LRESULT index = SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  if (index < 0) return;
  const int at = static_cast<int>(index);
  SetCellText(list, at, kColumnSerial, row.serial);
  SetCellText(list, at, kColumnTitle, row.title);
  SetCellText(list, at, kColumnKind, row.kind);
  SetCellText(list, at, kColumnPath, row.path);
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
