#include "app/customer_list_window.h"

#include <memory>

#include "app/customer_list_state.h"
#include "common/file_names.h"
#include "platform/date_time.h"
#include "platform/dialogs.h"
#include "platform/message_box.h"
#include "platform/window_kit.h"
#include "store/profile_export.h"
#include "store/profile_store.h"

namespace {

const char kWindowClass[] = "ChatDockCustomerListWindow";
const char kCaption[] = "客户列表";
constexpr int kOuterWidth = 660;
constexpr int kOuterHeight = 500;
constexpr UINT_PTR kSearchTimer = 1;
// A search looks at rows for this long at most before it lets the window's other messages in; a
// timer (the lowest of messages) runs the next slice, so keys typed meanwhile come first.
constexpr DWORD kSearchSliceMs = 20;
constexpr std::size_t kRowsPerStep = 512;
constexpr UINT_PTR kSubclassId = 1;
// A double-clicked row's profile opens on this timer, once the list has handled the rest of the
// click (timer messages come after the input waiting in the queue): the list would otherwise take
// the activation back from the ProfileWindow.
constexpr UINT_PTR kOpenTimer = 2;

// The one customer list of the program.
HWND g_openWindow = nullptr;

CustomerListState* StateOf(HWND window) { return WindowState<CustomerListState>(window); }

void SetStatus(const CustomerListState& state, const std::string& text) { SetWindowTextA(state.status, text.c_str()); }

std::string SelectedKey(const CustomerListState& state) {
  const int item = static_cast<int>(SendMessageA(state.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  const CustomerRow* row = state.ShownRow(item);
  return row ? row->key : std::string();
}

void SelectItem(const CustomerListState& state, int item) {
  LVITEMA change = {};
  change.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  change.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(state.list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&change));
  SendMessageA(state.list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
}

// The list shows the finished search's rows; the row selected before is selected again.
void ShowMatches(CustomerListState& state) {
  state.shown = state.search.matches();
  // The selection belongs to the rows shown before. Only the selected and the focused item are
  // cleared: clearing "every item" costs one notification per row.
  for (UINT flag : {LVNI_SELECTED, LVNI_FOCUSED}) {
    const LRESULT item = SendMessageA(state.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), flag);
    if (item < 0) continue;
    LVITEMA clear = {};
    clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(state.list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&clear));
  }
  SendMessageA(state.list, LVM_SETITEMCOUNT, state.shown.size(), 0);
  InvalidateRect(state.list, nullptr, TRUE);
  for (std::size_t item = 0; !state.keepSelected.empty() && item < state.shown.size(); ++item) {
    if (state.rows[state.shown[item]].key == state.keepSelected) {
      SelectItem(state, static_cast<int>(item));
      break;
    }
  }
  state.keepSelected.clear();
  if (!state.rowsRead) {
    SetStatus(state, "无法读取用户画像");
  } else if (state.shown.size() == state.rows.size()) {
    SetStatus(state, "共 " + std::to_string(state.rows.size()) + " 个客户");
  } else {
    SetStatus(state, "找到 " + std::to_string(state.shown.size()) + " 个客户（共 " + std::to_string(state.rows.size()) +
                         " 个）");
  }
}

void RunSearchSlice(CustomerListState& state) {
  if (!state.searching) return;
  const DWORD start = GetTickCount();
  bool done = false;
  while (!(done = state.search.Step(state.rows, kRowsPerStep)) && GetTickCount() - start < kSearchSliceMs) {
  }
  if (!done) {
    SetTimer(state.window, kSearchTimer, USER_TIMER_MINIMUM, nullptr);
    return;
  }
  KillTimer(state.window, kSearchTimer);
  state.searching = false;
  ShowMatches(state);
}

// A new search for the box's text replaces the one under way.
void StartSearch(CustomerListState& state) {
  if (state.keepSelected.empty()) state.keepSelected = SelectedKey(state);
  state.search = CustomerSearch(WindowText(state.searchBox));
  state.searching = true;
  RunSearchSlice(state);
}

// Reads every profile from the store, then searches them for the box's text.
void ReadRows(CustomerListState& state) {
  std::vector<CustomerRow> rows;
  state.rowsRead = ForEachProfile([&rows](const StoredProfile& profile) {
    rows.push_back(MakeCustomerRow(profile.key, profile.fields[0], profile.fields[1], profile.fields[2],
                                   profile.fields[3]));
    return true;
  });
  state.keepSelected = SelectedKey(state);
  // The list may ask for cells before the new search is shown: it shows none until then.
  state.shown.clear();
  SendMessageA(state.list, LVM_SETITEMCOUNT, 0, 0);
  state.rows = std::move(rows);
  StartSearch(state);
}

void OpenProfileOfItem(const CustomerListState& state, int item) {
  const CustomerRow* row = state.ShownRow(item);
  if (row && state.links.onOpenProfile) state.links.onOpenProfile(row->key);
}

std::string ExportFailureText(ExportResult result, const std::string& path) {
  switch (result) {
    case ExportResult::kStoreUnreadable: return "无法读取用户画像，表格没有导出。";
    case ExportResult::kFolderUnwritable: return "无法写入文件夹“" + FolderOf(path) + "”，表格没有导出。";
    case ExportResult::kFileNotReplaced: return "无法替换文件“" + path + "”，表格没有导出。";
    case ExportResult::kDone: break;
  }
  return std::string();
}

void ShowExportProgress(const CustomerListState& state, std::size_t written, std::size_t total) {
  const unsigned long long permille = total == 0 ? 1000 : written * 1000ULL / total;
  SendMessageA(state.progress, PBM_SETPOS, static_cast<WPARAM>(permille), 0);
  SetStatus(state, "正在导出 " + std::to_string(written) + " / " + std::to_string(total));
  // The export holds the thread: only the bar and the status are painted meanwhile.
  UpdateWindow(state.progress);
  UpdateWindow(state.status);
}

bool ExportTo(CustomerListState& state, const std::string& path) {
  if (state.exporting) return false;
  state.exporting = true;
  EnableWindow(state.exportButton, FALSE);
  SendMessageA(state.progress, PBM_SETPOS, 0, 0);
  std::size_t exported = 0;
  const ExportResult result = ExportProfiles(path, [&](std::size_t written, std::size_t total) {
    exported = written;
    ShowExportProgress(state, written, total);
  });
  EnableWindow(state.exportButton, TRUE);
  state.exporting = false;
  if (result == ExportResult::kDone) {
    SendMessageA(state.progress, PBM_SETPOS, 1000, 0);
    SetStatus(state, "已导出 " + std::to_string(exported) + " 个客户");
    return true;
  }
  SendMessageA(state.progress, PBM_SETPOS, 0, 0);
  SetStatus(state, "导出失败");
  // The message box lets other events run, the window's closing among them: `state` is not used after it.
  ShowMessage(ExportFailureText(result, path));
  return false;
}

void OnExportClicked(CustomerListState& state) {
  const LocalMoment today = LocalNow();
  const HWND window = state.window;
  const std::string path =
      ChooseSaveFile(window, UserDocumentsFolder(), DefaultExportFileName(today.year, today.month, today.day),
                     "导出表格", "CSV 表格 (*.csv)|*.csv|所有文件 (*.*)|*.*", "csv");
  // The dialog let other events run; the window may be gone.
  CustomerListState* still = StateOf(window);
  if (still && !path.empty()) ExportTo(*still, path);
}

// Esc closes the window; Enter on the list opens the selected row's profile.
LRESULT CALLBACK KeyProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  CustomerListState& state = *reinterpret_cast<CustomerListState*>(data);
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        PostMessageA(state.window, WM_CLOSE, 0, 0);
        return 0;
      }
      if (wParam == VK_RETURN && control == state.list) {
        OpenProfileOfItem(state, static_cast<int>(SendMessageA(state.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                              LVNI_SELECTED)));
        return 0;
      }
      break;
    case WM_GETDLGCODE:
      if (control == state.list) return DLGC_WANTALLKEYS;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, KeyProc, kSubclassId);
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

// The focus goes back to the control that had it when the window comes back to the front.
void OnActivate(CustomerListState& state, bool active) {
  if (!active) {
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == state.window) state.lastFocus = focus;
    return;
  }
  SetFocus(state.lastFocus && IsWindow(state.lastFocus) ? state.lastFocus : state.searchBox);
}

// A row that matches the search joins the rows on show, in its place; the selection stays on its row.
void ShowIfMatching(CustomerListState& state, std::size_t index) {
  if (state.searching || !RowMatches(state.rows[index], state.search.fragment())) return;
  const auto at = std::lower_bound(state.shown.begin(), state.shown.end(), index);
  if (at != state.shown.end() && *at == index) return;
  const std::string selected = SelectedKey(state);
  const int item = static_cast<int>(at - state.shown.begin());
  state.shown.insert(at, index);
  SendMessageA(state.list, LVM_SETITEMCOUNT, state.shown.size(), LVSICF_NOSCROLL);
  const int selectedItem =
      static_cast<int>(SendMessageA(state.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (selected.empty() || selectedItem < item) return;
  LVITEMA clear = {};
  clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(state.list, LVM_SETITEMSTATE, static_cast<WPARAM>(selectedItem), reinterpret_cast<LPARAM>(&clear));
  SelectItem(state, selectedItem + 1);
}

// What the store writes meanwhile (the user's edits in the ProfileWindow, contacts the tracking
// cycle finds) keeps the rows current without reading them all again. A row that comes to match
// the search is shown; one that no longer matches stays on show until the next search.
void OnProfileWritten(CustomerListState& state, const ProfileWrite& write) {
  std::size_t index = std::string::npos;
  if (write.inserted) {
    state.rows.push_back(MakeCustomerRow(write.key, "", "", "", ""));
    index = state.rows.size() - 1;
  } else {
    index = FindCustomerRow(state.rows, write.key);
    if (index == std::string::npos) return;
    SetCustomerField(state.rows[index], write.field, write.value);
  }
  ShowIfMatching(state, index);
  InvalidateRect(state.list, nullptr, FALSE);
}

LRESULT OnNotify(CustomerListState& state, NMHDR& header) {
  if (header.idFrom != kCustomerListViewId) return 0;
  switch (header.code) {
    case LVN_GETDISPINFOA:
      FillCustomerCell(state, reinterpret_cast<NMLVDISPINFOA&>(header));
      break;
    case NM_DBLCLK: {
      const int item = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
      if (item < 0) break;
      state.itemToOpen = item;
      SetTimer(state.window, kOpenTimer, USER_TIMER_MINIMUM, nullptr);
      break;
    }
  }
  return 0;
}

LRESULT CALLBACK CustomerListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    AttachWindowState(window, lParam);
    if (CustomerListState* created = StateOf(window)) created->window = window;
  }
  CustomerListState* state = StateOf(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      if (!BuildCustomerListControls(*state, KeyProc)) return -1;
      SetProfileWriteObserver([window](const ProfileWrite& write) {
        if (CustomerListState* open = StateOf(window)) OnProfileWritten(*open, write);
      });
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCustomerSearchBoxId && HIWORD(wParam) == EN_CHANGE) StartSearch(*state);
      if (LOWORD(wParam) == kCustomerExportButtonId && HIWORD(wParam) == BN_CLICKED) OnExportClicked(*state);
      return 0;
    case WM_NOTIFY:
      return OnNotify(*state, *reinterpret_cast<NMHDR*>(lParam));
    case WM_TIMER:
      if (wParam == kSearchTimer) RunSearchSlice(*state);
      if (wParam == kOpenTimer) {
        KillTimer(window, kOpenTimer);
        OpenProfileOfItem(*state, state->itemToOpen);
      }
      return 0;
    case WM_ACTIVATE:
      OnActivate(*state, LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_DESTROY:
      KillTimer(window, kSearchTimer);
      KillTimer(window, kOpenTimer);
      SetProfileWriteObserver(nullptr);
      if (g_openWindow == window) g_openWindow = nullptr;
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete state;
      return result;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND ShowCustomerListWindow(const CustomerListLinks& links) {
  if (CustomerListState* open = StateOf(g_openWindow)) {
    open->links = links;
    ShowWindow(g_openWindow, SW_RESTORE);
    SetForegroundWindow(g_openWindow);
    ReadRows(*open);
    return g_openWindow;
  }
  if (!RegisterWindowClassOnce(kWindowClass, CustomerListProc)) return nullptr;
  auto state = std::make_unique<CustomerListState>();
  state->links = links;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kOuterWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kOuterHeight) / 2;
  HWND window = CreateWindowWithState(std::move(state), WS_EX_APPWINDOW, kWindowClass, kCaption,
                                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, left, top, kOuterWidth,
                                      kOuterHeight, nullptr);
  CustomerListState* created = StateOf(window);
  if (!created) return nullptr;
  g_openWindow = window;
  ReadRows(*created);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  return window;
}

bool CustomerSearchSettled(HWND window) {
  const CustomerListState* state = StateOf(window);
  return state && !state->searching;
}

bool ExportCustomerTable(HWND window, const std::string& path) {
  CustomerListState* state = StateOf(window);
  return state && ExportTo(*state, path);
}
