#include "library/quick_input_window.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "common/app_dir.h"
#include "common/program_state.h"
#include "common/text_convert.h"
#include "delivery/delivery_hooks.h"
#include "library/library_folders.h"
#include "library/library_listing.h"
#include "library/search_rules.h"
#include "platform/scoped.h"

namespace {

constexpr char kWindowClass[] = "ChatDockQuickInputWindow";
constexpr char kCaption[] = "快捷输入";
constexpr char kMessageCaption[] = "信息：";
constexpr int kWindowWidth = 388;
constexpr int kWindowHeight = 800;
constexpr UINT_PTR kFollowTimer = 1;  // 时钟_窗口跟随微信
constexpr UINT kFollowPeriod = 100;
constexpr UINT_PTR kSearchPaintTimer = 2;
constexpr UINT kSearchPaintPeriod = 100;
constexpr int kDeleteCommand = 2001;  // 菜单 > 删除

// Sent by a search worker to the window, so that the work on the search list happens on the GUI
// thread, where a worker's generation can be compared with the latest one without a race.
constexpr UINT kSearchClear = WM_APP + 1;     // wParam: generation
constexpr UINT kSearchReadRows = WM_APP + 2;  // wParam: generation, lParam: RowBlock*; 0 when stale
constexpr UINT kSearchAddRows = WM_APP + 3;   // wParam: generation, lParam: const std::vector<LibraryRow>*
constexpr UINT kSearchDone = WM_APP + 4;      // wParam: generation

// Main-list rows a search worker reads with one message. A message between threads costs far more
// than reading a few cells; reading a block at once is the same as reading its rows one by one
// while the GUI thread happens to handle nothing else in between.
constexpr int kSearchBlockRows = 64;

constexpr int kControlCount = static_cast<int>(QuickControl::SearchList) + 1;

enum class ControlKind { CheckBox, Button, GroupBox, Label, Edit, MultiLineEdit, DropDownList, LibraryList };

struct ControlLayout {
  QuickControl control;
  ControlKind kind;
  const char* text;
  bool inGroup;  // placed relative to 分组框1
  int left, top, width, height;
};

constexpr int kGroupLeft = -1;
constexpr int kGroupTop = 18;

// In creation order: an earlier control lies above a later one, so 刷新_按钮 stays clickable over
// the wide 置顶_选择框, and 分组框1 lies below everything inside it.
const ControlLayout kLayout[] = {
    {QuickControl::Refresh, ControlKind::Button, "刷新", false, 103, 3, 40, 20},
    {QuickControl::Following, ControlKind::CheckBox, "置顶跟随", false, 7, 2, 113, 22},
    {QuickControl::DirectSend, ControlKind::CheckBox, "双击直接发送", false, 152, 2, 113, 22},
    {QuickControl::SearchLabel, ControlKind::Label, "查找：", false, 189, 313, 28, 16},
    {QuickControl::SearchBox, ControlKind::Edit, "", false, 220, 311, 105, 22},
    {QuickControl::KindFilter, ControlKind::DropDownList, "", false, 328, 309, 56, 22},
    {QuickControl::MainList, ControlKind::LibraryList, "", true, 3, 7, 185, 743},
    {QuickControl::TitleLabel, ControlKind::Label, "标题：", true, 190, 10, 28, 16},
    {QuickControl::TitleBox, ControlKind::Edit, "", true, 225, 8, 155, 22},
    {QuickControl::ContentLabel, ControlKind::Label, "内容：", true, 190, 35, 32, 16},
    {QuickControl::Save, ControlKind::Button, "保存", true, 339, 33, 40, 20},
    {QuickControl::ContentBox, ControlKind::MultiLineEdit, "", true, 190, 57, 190, 197},
    {QuickControl::AddMedia, ControlKind::Button, "添加图片或视频", true, 193, 263, 184, 20},
    {QuickControl::SearchList, ControlKind::LibraryList, "", true, 190, 318, 190, 432},
    {QuickControl::Group, ControlKind::GroupBox, "", false, kGroupLeft, kGroupTop, 385, 753},
};

const char* const kKindFilterItems[] = {kFilterAll, "文本", "图片", "视频"};

struct QuickInputState {
  HWND window = nullptr;
  HWND controls[kControlCount] = {};
  ScopedFont font;
  HMENU menu = nullptr;       // 菜单: the hidden top-level item
  HMENU entryMenu = nullptr;  // its children, the main list's pop-up menu
  std::string resourceDir;
  void (*onDestroyed)() = nullptr;
};

QuickInputState g_window;

// Refresh re-entrancy: a refresh asked for inside a filling's message pump is only noted, and
// the running refresh fills the list once more when its filling ends.
bool g_filling = false;
bool g_refreshAgain = false;

// While a search adds rows, the search list paints only at every tick of kSearchPaintTimer and at
// the end: a shown list view repaints and scrolls on every insertion, which would slow the search
// down many times over.
bool g_searchPaintHeld = false;

// The latest search. Only the GUI thread changes it; a worker whose number is no longer the
// latest stops, and its requests to the window are dropped there.
std::atomic<unsigned> g_searchGeneration{0};

int ControlId(QuickControl control) { return 1001 + static_cast<int>(control); }

HWND Control(QuickControl control) { return g_window.controls[static_cast<int>(control)]; }

// The text of a control, read through WM_GETTEXT, so it can be used from any thread.
std::string WindowTextOf(HWND window) {
  for (std::size_t size = 256; size <= (1u << 24); size *= 4) {
    std::string buffer(size, '\0');
    const LRESULT length = SendMessageA(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(&buffer[0]));
    if (length <= 0) return std::string();
    if (static_cast<std::size_t>(length) < size - 1) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer.substr(0, buffer.find('\0'));
    }
  }
  return std::string();
}

bool IsTicked(QuickControl box) { return SendMessageA(Control(box), BM_GETCHECK, 0, 0) == BST_CHECKED; }

int ShowMessage(const char* text, UINT buttons) { return MessageBoxA(nullptr, text, kMessageCaption, buttons); }

// At once: a search worker may be anywhere, so nothing of the process runs on after this (no
// library detach code, no static destructors that could wait for a lock the worker holds).
void EndProgram() { TerminateProcess(GetCurrentProcess(), 0); }

HWND CreateControl(HWND parent, const ControlLayout& layout, HFONT font) {
  const int left = layout.inGroup ? kGroupLeft + layout.left : layout.left;
  const int top = layout.inGroup ? kGroupTop + layout.top : layout.top;
  const int id = ControlId(layout.control);
  if (layout.kind == ControlKind::LibraryList) {
    return CreateLibraryList(parent, id, left, top, layout.width, layout.height, font);
  }
  const char* windowClass = "BUTTON";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  DWORD exStyle = 0;
  int height = layout.height;
  switch (layout.kind) {
    case ControlKind::CheckBox: style |= WS_TABSTOP | BS_AUTOCHECKBOX; break;
    case ControlKind::Button: style |= WS_TABSTOP | BS_PUSHBUTTON; break;
    case ControlKind::GroupBox: style |= BS_GROUPBOX; break;
    case ControlKind::Label:
      // The form's labels are narrower than their texts: cut at the right rather than wrapped away.
      windowClass = "STATIC";
      style |= SS_LEFTNOWORDWRAP;
      break;
    case ControlKind::Edit:
      windowClass = "EDIT";
      style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::MultiLineEdit:
      windowClass = "EDIT";
      style |= WS_TABSTOP | ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
      exStyle = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::DropDownList:
      windowClass = "COMBOBOX";
      style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
      height = 160;  // the opened list; the closed box keeps its own height
      break;
    case ControlKind::LibraryList: break;
  }
  HWND control = CreateWindowExA(exStyle, windowClass, layout.text, style, left, top, layout.width, height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (control) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

bool CreateControls(HWND window) {
  for (const ControlLayout& layout : kLayout) {
    HWND control = CreateControl(window, layout, g_window.font.get());
    if (!control) return false;
    g_window.controls[static_cast<int>(layout.control)] = control;
  }
  HWND filter = Control(QuickControl::KindFilter);
  for (const char* item : kKindFilterItems) SendMessageA(filter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(filter, CB_SETCURSEL, 0, 0);
  // The closed box is as high as the form says: its selection field plus the 3-pixel borders.
  SendMessageA(filter, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 22 - 6);
  SendMessageA(Control(QuickControl::Following), BM_SETCHECK, BST_CHECKED, 0);

  g_window.menu = CreateMenu();
  g_window.entryMenu = CreatePopupMenu();
  if (!g_window.menu || !g_window.entryMenu) return false;
  AppendMenuA(g_window.entryMenu, MF_STRING, kDeleteCommand, "删除");
  AppendMenuA(g_window.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(g_window.entryMenu), "菜单");
  return true;
}

void StartFollowTimer(bool on) {
  if (on) {
    SetTimer(g_window.window, kFollowTimer, kFollowPeriod, nullptr);
  } else {
    KillTimer(g_window.window, kFollowTimer);
  }
}

void OnCreated() {
  SetWindowPos(g_window.window, nullptr, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RefreshMainList();  // the list is still empty: this is its first filling
  if (g_window.window) StartFollowTimer(IsTicked(QuickControl::Following));
}

void SetFollowing() { StartFollowTimer(IsTicked(QuickControl::Following)); }

// A double-click sends only while "置顶跟随" is ticked, so ticking "双击直接发送" ticks it too,
// without starting the docking timer.
void OnDirectSendClicked() {
  if (IsTicked(QuickControl::DirectSend)) {
    SendMessageA(Control(QuickControl::Following), BM_SETCHECK, BST_CHECKED, 0);
  }
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void SaveTextEntry() {
  const std::string content = WindowTextOf(Control(QuickControl::ContentBox));
  std::string title;
  if (!content.empty()) title = WindowTextOf(Control(QuickControl::TitleBox));
  if (content.empty() || title.empty()) {
    ShowMessage("请填写要保存的标题和内容", MB_OK);
  } else if (IsPlainFileTitle(title)) {
    // A title that is no plain file name could leave the text folder: it writes nothing.
    const std::string path = TextEntryPath(g_window.resourceDir, title);
    WIN32_FIND_DATAA entry;
    bool exists = false;
    bool isFolder = false;
    {
      ScopedFind search(FindFirstFileA(path.c_str(), &entry));
      exists = static_cast<bool>(search);
      isFolder = exists && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    if (!isFolder && (!exists || ShowMessage("保存的标题已存在，是否覆盖？", MB_YESNO) == IDYES)) {
      WriteWholeFile(path, GbkToUtf8(WindowTextOf(Control(QuickControl::ContentBox))));
    }
  }
  RefreshMainList();
}

void DeleteSelectedEntry() {
  HWND mainList = Control(QuickControl::MainList);
  const int row = static_cast<int>(SendMessageA(mainList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  const std::string path = ListCellText(mainList, row, kColumnPath);
  if (!path.empty()) DeleteFileA(path.c_str());
  RefreshMainList();
}

void ShowEntryMenu() {
  POINT pointer;
  if (!GetCursorPos(&pointer)) return;
  TrackPopupMenu(g_window.entryMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, pointer.x + 3, pointer.y + 3, 0,
                 g_window.window, nullptr);
}

// What a search worker needs, copied for it: it never reads the window's state directly.
struct SearchJob {
  unsigned generation;
  HWND window;
  HWND searchBox;
  HWND kindFilter;
  HWND mainList;
};

// Consecutive main-list rows as they are at the moment of the read; rows past the end of the list
// read as empty cells.
struct RowBlock {
  int first;
  int count;
  std::vector<LibraryRow> rows;
};

// The search worker's thread. It reads the controls through window messages, which the GUI thread
// executes one at a time, and stops by itself as soon as a newer search has begun. A row's four
// cells are read together, and the GUI thread adds a match only while this search is the latest.
DWORD WINAPI SearchWorker(void* parameter) {
  const std::unique_ptr<SearchJob> job(static_cast<SearchJob*>(parameter));
  const auto stale = [&job] { return g_searchGeneration.load() != job->generation; };
  const WPARAM generation = job->generation;
  if (!stale()) SendMessageA(job->window, kSearchClear, generation, 0);
  const std::string filter = WindowTextOf(job->kindFilter);
  // Every change of the keyword starts a newer search, so the keyword read here stays this
  // search's keyword for as long as it is the latest one.
  const std::string keyword = WindowTextOf(job->searchBox);
  const int count = static_cast<int>(SendMessageA(job->mainList, LVM_GETITEMCOUNT, 0, 0));
  for (int first = 0; first < count && !keyword.empty() && !stale(); first += kSearchBlockRows) {
    RowBlock block = {first, std::min(kSearchBlockRows, count - first), {}};
    if (!SendMessageA(job->window, kSearchReadRows, generation, reinterpret_cast<LPARAM>(&block))) break;
    std::vector<LibraryRow> matches;
    for (const LibraryRow& row : block.rows) {
      if (RowMatchesSearch(row.title, row.kind, keyword, filter)) matches.push_back(row);
    }
    if (!matches.empty()) SendMessageA(job->window, kSearchAddRows, generation, reinterpret_cast<LPARAM>(&matches));
  }
  SendMessageA(job->window, kSearchDone, generation, 0);
  return 0;
}

void StartSearch() {
  const unsigned generation = ++g_searchGeneration;  // every running worker is stale from here on
  const std::string keyword = WindowTextOf(Control(QuickControl::SearchBox));
  if (keyword.empty()) {
    SendMessageA(Control(QuickControl::SearchList), LVM_DELETEALLITEMS, 0, 0);
    g_state.searchRunning = 0;
    return;
  }
  auto* job = new SearchJob{generation, g_window.window, Control(QuickControl::SearchBox),
                            Control(QuickControl::KindFilter), Control(QuickControl::MainList)};
  g_state.searchRunning = 1;
  HANDLE thread = CreateThread(nullptr, 0, SearchWorker, job, 0, nullptr);
  if (!thread) {
    delete job;
    g_state.searchRunning = 0;
    return;
  }
  if (g_state.searchThread) CloseHandle(g_state.searchThread);
  g_state.searchThread = thread;
}

bool IsLatestSearch(WPARAM generation) { return generation == g_searchGeneration.load(); }

void HoldSearchListPainting() {
  if (g_searchPaintHeld) return;
  g_searchPaintHeld = true;
  SendMessageA(Control(QuickControl::SearchList), WM_SETREDRAW, FALSE, 0);
  SetTimer(g_window.window, kSearchPaintTimer, kSearchPaintPeriod, nullptr);
}

void ReleaseSearchListPainting() {
  if (!g_searchPaintHeld) return;
  g_searchPaintHeld = false;
  KillTimer(g_window.window, kSearchPaintTimer);
  HWND searchList = Control(QuickControl::SearchList);
  SendMessageA(searchList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(searchList, nullptr, TRUE);
}

LRESULT ReadRowsForSearch(RowBlock& block) {
  HWND mainList = Control(QuickControl::MainList);
  block.rows.clear();
  for (int row = block.first; row < block.first + block.count; ++row) {
    block.rows.push_back({ListCellText(mainList, row, kColumnSerial), ListCellText(mainList, row, kColumnTitle),
                          ListCellText(mainList, row, kColumnKind), ListCellText(mainList, row, kColumnPath)});
  }
  return 1;
}

void AddSearchRows(const std::vector<LibraryRow>& rows) {
  HoldSearchListPainting();
  for (const LibraryRow& row : rows) InsertRowAtTop(Control(QuickControl::SearchList), row);
}

void OnCommand(int id, int code) {
  if (id == kDeleteCommand) {
    DeleteSelectedEntry();
    return;
  }
  if (id == ControlId(QuickControl::SearchBox)) {
    if (code == EN_CHANGE) StartSearch();
    return;
  }
  if (code != BN_CLICKED) return;
  if (id == ControlId(QuickControl::Following)) {
    SetFollowing();
  } else if (id == ControlId(QuickControl::DirectSend)) {
    OnDirectSendClicked();
  } else if (id == ControlId(QuickControl::Refresh)) {
    RefreshMainList();
  } else if (id == ControlId(QuickControl::Save)) {
    SaveTextEntry();
  } else if (id == ControlId(QuickControl::AddMedia)) {
    OnAddMediaClicked();
  }
}

void OnNotify(const NMHDR& header) {
  if (header.hwndFrom == Control(QuickControl::MainList)) {
    if (header.code == NM_RCLICK) ShowEntryMenu();
    if (header.code == NM_DBLCLK) OnMainListDoubleClick();
  } else if (header.hwndFrom == Control(QuickControl::SearchList)) {
    if (header.code == NM_DBLCLK) OnSearchListDoubleClick();
  }
}

bool IsLabel(HWND control) {
  return control && (control == Control(QuickControl::SearchLabel) || control == Control(QuickControl::TitleLabel) ||
                     control == Control(QuickControl::ContentLabel));
}

void OnDestroy() {
  ++g_searchGeneration;  // a running worker stops and adds nothing more
  KillTimer(g_window.window, kFollowTimer);
  KillTimer(g_window.window, kSearchPaintTimer);
  g_searchPaintHeld = false;
  if (g_window.menu) DestroyMenu(g_window.menu);  // its pop-up goes with it
  void (*onDestroyed)() = g_window.onDestroyed;
  for (HWND& control : g_window.controls) control = nullptr;
  g_window.window = nullptr;
  g_window.menu = nullptr;
  g_window.entryMenu = nullptr;
  g_state.quickInputWindow = nullptr;
  if (onDestroyed) onDestroyed();
}

LRESULT CALLBACK QuickInputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_TIMER:
      if (wParam == kFollowTimer) FollowProfileWindow();
      if (wParam == kSearchPaintTimer) ReleaseSearchListPainting();
      return 0;
    case WM_CTLCOLORSTATIC:
      if (IsLabel(reinterpret_cast<HWND>(lParam))) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      }
      break;
    case kSearchClear:
      if (IsLatestSearch(wParam)) SendMessageA(Control(QuickControl::SearchList), LVM_DELETEALLITEMS, 0, 0);
      return 0;
    case kSearchReadRows:
      return IsLatestSearch(wParam) ? ReadRowsForSearch(*reinterpret_cast<RowBlock*>(lParam)) : 0;
    case kSearchAddRows:
      if (IsLatestSearch(wParam)) AddSearchRows(*reinterpret_cast<const std::vector<LibraryRow>*>(lParam));
      return 0;
    case kSearchDone:
      if (!IsLatestSearch(wParam)) return 0;
      ReleaseSearchListPainting();
      g_state.searchRunning = 0;
      return 0;
    case WM_DESTROY:
      if (window == g_window.window) OnDestroy();
      return 0;
    case WM_NCDESTROY:
      g_window.font.reset();
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The window never outlives the ProfileWindow that loaded it. That window's destruction handler
// ends the program; should the handler let the process go on (as in-process tests do), this
// window goes with the ProfileWindow, without ending anything itself.
constexpr UINT_PTR kProfileSubclass = 0x5143;  // "QC"

LRESULT CALLBACK GoWithProfileWindow(HWND profileWindow, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR) {
  if (message != WM_DESTROY) return DefSubclassProc(profileWindow, message, wParam, lParam);
  const LRESULT result = DefSubclassProc(profileWindow, message, wParam, lParam);
  RemoveWindowSubclass(profileWindow, GoWithProfileWindow, kProfileSubclass);
  if (g_window.window) {
    g_window.onDestroyed = nullptr;
    DestroyWindow(g_window.window);
  }
  return result;
}

bool RegisterWindowClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  if (GetClassInfoExA(GetModuleHandleA(nullptr), kWindowClass, &windowClass)) return true;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = QuickInputProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

void LoadQuickInputWindow() {
  HWND profileWindow = g_state.profileWindow;
  HWND window = CreateQuickInputWindow(ResourceDir(), EndProgram);
  if (window && profileWindow) SetWindowSubclass(profileWindow, GoWithProfileWindow, kProfileSubclass, 0);
}

HWND CreateQuickInputWindow(const std::string& resourceDir, void (*onDestroyed)()) {
  if (g_window.window) {
    // One window at a time: an earlier one (only tests create a second) goes without ending anything.
    g_window.onDestroyed = nullptr;
    DestroyWindow(g_window.window);
  }
  if (!RegisterWindowClass()) return nullptr;
  g_window.font.reset(CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "微软雅黑"));
  g_window.resourceDir = resourceDir;
  g_window.onDestroyed = nullptr;  // a window that fails half-way ends nothing
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  HWND window = CreateWindowExA(0, kWindowClass, kCaption, style, left, top, kWindowWidth, kWindowHeight, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) return nullptr;
  g_window.window = window;
  if (!CreateControls(window)) {
    DestroyWindow(window);
    return nullptr;
  }
  g_window.onDestroyed = onDestroyed;
  g_state.quickInputWindow = window;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  OnCreated();
  return g_window.window;
}

HWND QuickInputControl(QuickControl control) { return Control(control); }

int QuickInputControlId(QuickControl control) { return ControlId(control); }

void RefreshMainList() {
  if (g_filling) {
    g_refreshAgain = true;
    return;
  }
  g_filling = true;
  do {
    g_refreshAgain = false;
    HWND mainList = Control(QuickControl::MainList);
    if (!mainList) break;
    SendMessageA(mainList, LVM_DELETEALLITEMS, 0, 0);
    FillMainList(mainList, g_window.resourceDir);
  } while (g_refreshAgain);
  g_filling = false;
}

void FollowProfileWindow() {
  if (!g_state.profileWindow || !g_window.window) return;
  RECT profile;
  if (!GetWindowRect(g_state.profileWindow, &profile)) return;
  RECT own;
  if (GetWindowRect(g_window.window, &own) && own.left == profile.right && own.top == profile.top) return;
  SetWindowPos(g_window.window, nullptr, profile.right, profile.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
