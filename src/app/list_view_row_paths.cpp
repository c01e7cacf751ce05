#include "app/list_view_row_paths.h"

#include <commctrl.h>

#include "platform/text_convert.h"

namespace {

constexpr UINT_PTR kSubclassBase = 0x52504154;  // one subclass of the parent per list

std::wstring* RowCopy(LPARAM data) { return reinterpret_cast<std::wstring*>(data); }

LRESULT CALLBACK FreeRowPaths(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR list) {
  if (message == WM_NOTIFY) {
    const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
    if (header.hwndFrom == reinterpret_cast<HWND>(list)) {
      if (header.code == LVN_DELETEALLITEMS) {
        DefSubclassProc(parent, message, wParam, lParam);
        return FALSE;  // every row must still announce its deletion, so its copy is freed
      }
      if (header.code == LVN_DELETEITEM) {
        const LRESULT result = DefSubclassProc(parent, message, wParam, lParam);
        std::unique_ptr<std::wstring> gone(RowCopy(reinterpret_cast<const NMLISTVIEW*>(lParam)->lParam));
        return result;
      }
    }
  }
  // The list's own rows go before its parent does (children are destroyed first).
  if (message == WM_NCDESTROY) RemoveWindowSubclass(parent, FreeRowPaths, id);
  return DefSubclassProc(parent, message, wParam, lParam);
}

}  // namespace

void KeepRowPaths(HWND list) {
  const UINT_PTR id = kSubclassBase + static_cast<UINT_PTR>(GetDlgCtrlID(list));
  SetWindowSubclass(GetParent(list), FreeRowPaths, id, reinterpret_cast<DWORD_PTR>(list));
}

std::unique_ptr<std::wstring> NewRowPath(const LibraryEntry& entry) {
  return std::make_unique<std::wstring>(entry.widePath.empty() ? GbkToWide(entry.path) : entry.widePath);
}
