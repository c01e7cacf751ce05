#include "app/quick_input_window.h"

#include <commctrl.h>

#include <memory>

#include "app/library_list_view.h"
#include "app/list_view_row_paths.h"
#include "app/quick_input_state.h"
#include "app/quick_input_window_keys.h"
#include "delivery/chat_delivery.h"
#include "delivery/media_import.h"
#include "library/entry_files.h"
#include "library/library_listing.h"
#include "platform/app_dir.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "platform/window_kit.h"

namespace {

constexpr char kWindowClass[] = "ChatDockQuickInputWindow";
constexpr char kCaption[] = "快捷输入";
constexpr int kWindowWidth = 388;
constexpr int kWindowHeight = 800;
constexpr UINT_PTR kFollowTimer = 1;  // 时钟_窗口跟随微信
constexpr UINT kFollowPeriod = 100;
constexpr UINT_PTR kSearchPaintTimer = 2;
constexpr UINT kSearchPaintPeriod = 100;
// Sent by a search worker: wParam its generation, lParam the SearchBatch. Handled on the GUI
// thread, where the generation is compared with the latest one without a race.
constexpr UINT kSearchBatchMessage = WM_APP + 1;
// Posted when the search list has taken its painting back: its frame is drawn, then its rows
// (WM_APP + 2 and + 3: quick_input_state.h).
constexpr UINT kSearchFrameMessage = WM_APP + 4;

struct SearchBatch {
  const std::vector<LibraryEntry>* matches;
  bool last;
};

QuickInputState* StateOf(HWND window) { return WindowState<QuickInputState>(window); }

bool IsControlTicked(const QuickInputState& state, QuickControl box) { return IsTicked(state.Control(box)); }

void StartFollowTimer(QuickInputState& state, bool on) {
  if (on) {
    SetTimer(state.window, kFollowTimer, kFollowPeriod, nullptr);
  } else {
    KillTimer(state.window, kFollowTimer);
  }
}

void SetFollowing(QuickInputState& state) { StartFollowTimer(state, IsControlTicked(state, QuickControl::Following)); }

// A double-click sends only while "置顶跟随" is ticked, so ticking "双击直接发送" ticks it too,
// without starting the docking timer.
void OnDirectSendClicked(QuickInputState& state) {
  if (IsControlTicked(state, QuickControl::DirectSend)) {
    SendMessageA(state.Control(QuickControl::Following), BM_SETCHECK, BST_CHECKED, 0);
  }
}

void Refresh(QuickInputState& state) {
  if (state.filling) {
    state.refreshAgain = true;
    return;
  }
  state.filling = true;
  const HWND window = state.window;
  HWND mainList = state.Control(QuickControl::MainList);
  // Under Wine a list view redraws its scroll bar, 10 ms and more, at every change of its row count
  // while it paints: held, it does so once, at the end.
  SendMessageA(mainList, WM_SETREDRAW, FALSE, 0);
  do {
    state.refreshAgain = false;
    EmptyLibraryList(mainList);
    // A pump pass per file keeps the windows answering while a large library is scanned; a
    // handler inside it may close the window.
    PacedMessagePump pump;
    auto entries = std::make_shared<const std::vector<LibraryEntry>>(
        ListLibrary(ResourceDirOf(state.links.appDir), [&pump] { pump.Pass(); }));
    // The listing's last stretch (sorting, numbering) and the rows' showing each keep the windows
    // waiting a while: a pass between them halves the longest wait.
    PumpMessagesIfWaiting();
    if (!IsWindow(window)) return;
    state.entries = entries;
    ShowLibraryRows(mainList, entries);  // shared with the searches, not copied
  } while (state.refreshAgain);
  SendMessageA(mainList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(mainList, nullptr, TRUE);
  state.filling = false;
}

// A box that still holds a cut entry would save a truncated file.
bool HoldsCutText(const QuickInputState& state) {
  return state.contentCut &&
         WindowText(state.Control(QuickControl::ContentBox)).find(kContentCutNote) != std::string::npos;
}

void SaveTypedText(QuickInputState& state) {
  const HWND window = state.window;
  if (HoldsCutText(state)) {
    ShowMessage("内容过长，只显示了一部分，不能保存");
    return;
  }
  const std::string content = WindowText(state.Control(QuickControl::ContentBox));
  const std::string title = content.empty() ? std::string() : WindowText(state.Control(QuickControl::TitleBox));
  switch (CheckTextSave(ResourceDirOf(state.links.appDir), title, content)) {
    case TextSave::kMissingInput:
      ShowMessage("请填写要保存的标题和内容");
      break;
    case TextSave::kExisting:
      if (ShowMessage("保存的标题已存在，是否覆盖？", MessageButtons::kYesNo) != MessageAnswer::kYes) break;
      [[fallthrough]];
    case TextSave::kNew:
      // The box is read again: the message box let other events run.
      WriteTextEntry(ResourceDirOf(state.links.appDir), title, WindowText(state.Control(QuickControl::ContentBox)));
      break;
    case TextSave::kRefused:
      break;
  }
  // The message boxes let other events run, the window's closing among them.
  if (QuickInputState* still = StateOf(window)) Refresh(*still);
}

void DeleteSelectedEntry(QuickInputState& state) {
  HWND mainList = state.Control(QuickControl::MainList);
  DeleteEntryFile(RowPath(mainList, SelectedRow(mainList)));
  Refresh(state);
}

void ShowEntryMenu(const QuickInputState& state) {
  POINT pointer;
  if (!GetCursorPos(&pointer)) return;
  TrackPopupMenu(state.entryMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, pointer.x + 3, pointer.y + 3, 0,
                 state.window, nullptr);
}

void OnAddMediaClicked(QuickInputState& state) {
  const HWND window = state.window;
  ImportMedia(state.links.dockTo, window, state.links.appDir);
  if (QuickInputState* still = StateOf(window)) Refresh(*still);
}

void HoldSearchListPainting(QuickInputState& state) {
  if (state.searchPaintHeld) return;
  state.searchPaintHeld = true;
  SendMessageA(state.Control(QuickControl::SearchList), WM_SETREDRAW, FALSE, 0);
  SetTimer(state.window, kSearchPaintTimer, kSearchPaintPeriod, nullptr);
}

void ReleaseSearchListPainting(QuickInputState& state) {
  if (!state.searchPaintHeld) return;
  state.searchPaintHeld = false;
  KillTimer(state.window, kSearchPaintTimer);
  TakeBackListPaintingUnseen(state.Control(QuickControl::SearchList));
  PostMessageA(state.window, kSearchFrameMessage, 0, 0);
}

// Every change of the keyword abandons the running search. The search list is emptied at once;
// the new search's matches arrive in batches, each shown only while its search is the latest.
void StartSearch(QuickInputState& state) {
  HWND searchList = state.Control(QuickControl::SearchList);
  const std::string keyword = WindowText(state.Control(QuickControl::SearchBox));
  // Emptied (and filled again) with painting held, the list redoes its scroll bars once.
  HoldSearchListPainting(state);
  EmptyLibraryList(searchList);
  if (keyword.empty()) {
    state.search.Cancel();
    ReleaseSearchListPainting(state);
    return;
  }
  const HWND window = state.window;
  state.search.Start(keyword, WindowText(state.Control(QuickControl::KindFilter)), state.entries,
                     [window](unsigned generation, const std::vector<LibraryEntry>& matches, bool last) {
                       SearchBatch batch = {&matches, last};
                       // Sent, so the batch lives until the window has taken it; a window that has
                       // gone answers 0 and the worker stops.
                       return SendMessageA(window, kSearchBatchMessage, generation,
                                           reinterpret_cast<LPARAM>(&batch)) != 0;
                     });
}

LRESULT OnSearchBatch(QuickInputState& state, unsigned generation, const SearchBatch& batch) {
  if (!state.search.IsLatest(generation)) return 0;
  if (!batch.matches->empty()) {
    HoldSearchListPainting(state);
    // Each match goes to the top: the list shows them in the reverse order of the main list.
    AddRowsAtTop(state.Control(QuickControl::SearchList),
                 std::vector<LibraryEntry>(batch.matches->rbegin(), batch.matches->rend()));
  }
  if (batch.last) {
    ReleaseSearchListPainting(state);
    state.search.Finished(generation);
  }
  return 1;
}

void OnCommand(QuickInputState& state, int id, int code) {
  if (id == kDeleteCommand) {
    DeleteSelectedEntry(state);
    return;
  }
  if (id == QuickInputControlId(QuickControl::SearchBox)) {
    if (code == EN_CHANGE) StartSearch(state);
    return;
  }
  if (id == QuickInputControlId(QuickControl::KindFilter)) {
    // The results on show must be of the kind on show.
    if (code == CBN_SELCHANGE && !WindowText(state.Control(QuickControl::SearchBox)).empty()) StartSearch(state);
    return;
  }
  if (code != BN_CLICKED) return;
  if (id == QuickInputControlId(QuickControl::Following)) {
    SetFollowing(state);
  } else if (id == QuickInputControlId(QuickControl::DirectSend)) {
    OnDirectSendClicked(state);
  } else if (id == QuickInputControlId(QuickControl::Refresh)) {
    Refresh(state);
  } else if (id == QuickInputControlId(QuickControl::Save)) {
    SaveTypedText(state);
  } else if (id == QuickInputControlId(QuickControl::AddMedia)) {
    OnAddMediaClicked(state);
  }
}

LRESULT OnNotify(QuickInputState& state, NMHDR& header) {
  LRESULT answer = 0;
  if (AnswerLibraryListNotify(header, &answer)) return answer;
  if (header.hwndFrom == state.Control(QuickControl::MainList)) {
    if (header.code == NM_RCLICK) ShowEntryMenu(state);
    if (header.code == NM_DBLCLK) OnMainListDoubleClick(state);
  } else if (header.hwndFrom == state.Control(QuickControl::SearchList)) {
    if (header.code == NM_DBLCLK) OnSearchListDoubleClick(state);
  }
  return 0;
}

bool IsLabel(const QuickInputState& state, HWND control) {
  return control && (control == state.Control(QuickControl::SearchLabel) ||
                     control == state.Control(QuickControl::TitleLabel) ||
                     control == state.Control(QuickControl::ContentLabel));
}

LRESULT CALLBACK QuickInputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    AttachWindowState(window, lParam);
    if (QuickInputState* created = StateOf(window)) created->window = window;
  }
  QuickInputState* state = StateOf(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  if (OnReplyKeysMessage(*state, message, wParam)) return 0;
  switch (message) {
    case WM_COMMAND:
      OnCommand(*state, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*state, *reinterpret_cast<NMHDR*>(lParam));
    case WM_TIMER:
      if (wParam == kFollowTimer) FollowProfileWindow(*state);
      if (wParam == kSearchPaintTimer) ReleaseSearchListPainting(*state);
      return 0;
    case WM_DISPLAYCHANGE:
      state->workAreaKnown = false;
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) state->workAreaKnown = false;
      break;
    case WM_CTLCOLORSTATIC:
      if (IsLabel(*state, reinterpret_cast<HWND>(lParam))) return TransparentLabelColours(reinterpret_cast<HDC>(wParam));
      break;
    case kEntryStartMessage:
      OnEntryStartDue(*state, static_cast<unsigned>(wParam));
      return 0;
    case kEntryTextMessage:
      return OnEntryTextRead(*state, static_cast<unsigned>(wParam), *reinterpret_cast<EntryTextRead*>(lParam));
    case kSearchBatchMessage:
      return OnSearchBatch(*state, static_cast<unsigned>(wParam), *reinterpret_cast<const SearchBatch*>(lParam));
    case kSearchFrameMessage:
      DrawListFrameThenRows(state->Control(QuickControl::SearchList));
      return 0;
    case WM_DESTROY:
      state->search.Cancel();  // a running worker stops and adds nothing more
      KillTimer(window, kFollowTimer);
      KillTimer(window, kSearchPaintTimer);
      StopReplyKeys(*state);
      ReleaseLibraryList(state->Control(QuickControl::MainList));
      ReleaseLibraryList(state->Control(QuickControl::SearchList));
      if (state->links.onDestroyed) state->links.onDestroyed();
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      if (state->menu) DestroyMenu(state->menu);  // its pop-up goes with it
      delete state;
      return result;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND CreateQuickInputWindow(const QuickInputLinks& links) {
  if (!RegisterWindowClassOnce(kWindowClass, QuickInputProc)) return nullptr;
  auto owned = std::make_unique<QuickInputState>();
  QuickInputState* state = owned.get();
  state->links = links;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const int left = links.start ? links.start->left : (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2;
  const int top = links.start ? links.start->top : (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2;
  // A window that fails half-way ends nothing.
  const auto onDestroyed = std::move(state->links.onDestroyed);
  state->links.onDestroyed = nullptr;
  HWND window = CreateWindowWithState(std::move(owned), 0, kWindowClass, kCaption, style, left, top, kWindowWidth,
                                      kWindowHeight, nullptr);
  if (!window) return nullptr;
  if (!BuildQuickInputControls(*state)) {
    DestroyWindow(window);
    return nullptr;
  }
  state->links.onDestroyed = onDestroyed;
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  // Created: the width the form asks for, the first filling, docking while "置顶跟随" is ticked.
  SetWindowPos(window, nullptr, 0, 0, kWindowWidth, kWindowHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Refresh(*state);
  if (!IsWindow(window)) return nullptr;
  SetFollowing(*state);
  StartReplyKeys(*state);
  return window;
}

DockSize QuickInputWindowSize() { return DockSize{kWindowWidth, kWindowHeight}; }

HWND QuickInputControl(HWND window, QuickControl control) {
  const QuickInputState* state = StateOf(window);
  return state ? state->Control(control) : nullptr;
}

void RefreshMainList(HWND window) {
  if (QuickInputState* state = StateOf(window)) Refresh(*state);
}

void FollowProfileWindow(HWND window) {
  if (QuickInputState* state = StateOf(window)) FollowProfileWindow(*state);
}

bool SearchRunning(HWND window) {
  const QuickInputState* state = StateOf(window);
  return state && state->search.Running();
}
