#include "app/profile_window.h"

#include <commctrl.h>

#include <memory>

#include "app/profile_controls.h"
#include "app/profile_panel.h"
#include "app/profile_window_state.h"
#include "platform/message_pump.h"
#include "platform/window_kit.h"

namespace {

const char kWindowClass[] = "ChatDockProfileWindow";
const char kCaption[] = "用户画像";
constexpr int kOuterWidth = 325;
constexpr int kOuterHeight = 559;
constexpr UINT_PTR kTrackingTimer = 1;  // 时钟1
constexpr UINT kTrackingPeriod = 100;
constexpr UINT_PTR kSubclassId = 1;
// The wait after a log entry, dispatching messages.
constexpr unsigned kAfterEntryWaitMs = 100;

ProfileWindowState* StateOf(HWND window) { return WindowState<ProfileWindowState>(window); }

int BoxIndexOf(const ProfileWindowState& state, HWND control) {
  if (!control) return -1;
  for (int i = 0; i < kProfileBoxCount; ++i) {
    if (state.boxes[i] == control) return i;
  }
  return -1;
}

bool IsLabel(const ProfileWindowState& state, HWND control) {
  for (HWND label : state.labels) {
    if (label && label == control) return true;
  }
  return false;
}

// The field a box stores when the user edits it; false for the key and the note box.
bool FieldOfBox(ProfileBox box, ProfileField* field) {
  switch (box) {
    case ProfileBox::Remark: *field = ProfileField::kRemark; return true;
    case ProfileBox::Name: *field = ProfileField::kName; return true;
    case ProfileBox::Mobile: *field = ProfileField::kMobile; return true;
    case ProfileBox::Log: *field = ProfileField::kLog; return true;
    case ProfileBox::Md5:
    case ProfileBox::NoteInput: return false;
  }
  return false;
}

void CloseProfileWindow(const ProfileWindowState& state) {
  if (state.window) SendMessageA(state.window, WM_CLOSE, 0, 0);
}

// Enter in the note box: the entry goes to the end of the log, which is stored whole under the
// contact on show now, before the wait, whatever a tick inside the wait loads meanwhile.
void OnNoteEntered(ProfileWindowState& state) {
  const std::string entry = LogEntry(state.BoxText(ProfileBox::NoteInput), LocalNow());
  const std::string logOnShow = state.BoxText(ProfileBox::Log);
  state.AppendBoxText(ProfileBox::Log, entry);
  // On a team's server the log may have grown meanwhile: the box shows what is stored there.
  const LogAppend stored = AppendToLog(state.KeyOnShow(), entry, logOnShow);
  if (stored.log != state.BoxText(ProfileBox::Log)) {
    state.SetBoxText(ProfileBox::Log, stored.log);
    ScrollToEnd(state.Box(ProfileBox::Log));
  }
  ShowCaption(state);
  const HWND window = state.window;
  PumpMessagesFor(kAfterEntryWaitMs);
  // Esc inside the wait may have closed the window.
  if (ProfileWindowState* still = StateOf(window)) still->SetBoxText(ProfileBox::NoteInput, "");
}

// Keys of every edit box. Subclassing the boxes themselves makes Esc and Enter work whichever
// message loop dispatches the key: the main loop, a message box's or the wait after a log entry.
LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  ProfileWindowState& state = *reinterpret_cast<ProfileWindowState*>(data);
  const bool noteInput = box == state.Box(ProfileBox::NoteInput);
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        CloseProfileWindow(state);
        return 0;
      }
      [[fallthrough]];
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN && noteInput) {
        // The Enter is taken by the log entry, with any modifier, so the next note starts empty;
        // without a contact on show there is no log to add to.
        if (ContactOnShow(state)) OnNoteEntered(state);
        return 0;
      }
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      // The characters of an Enter already taken (CR, or LF with Ctrl).
      if (noteInput && (wParam == '\r' || wParam == '\n')) return 0;
      break;
    case WM_PAINT: {
      const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
      PaintNoContactHint(state, box);
      return result;
    }
    case WM_NCDESTROY:
      RemoveWindowSubclass(box, BoxProc, kSubclassId);
      break;
  }
  return DefSubclassProc(box, message, wParam, lParam);
}

void OnBoxCommand(ProfileWindowState& state, HWND control, WORD code) {
  const int index = BoxIndexOf(state, control);
  if (index < 0) return;
  if (code == EN_SETFOCUS) {
    state.lastFocus = control;
    return;
  }
  if (code == EN_CHANGE && index == static_cast<int>(ProfileBox::Md5)) {
    state.keyOnShow = state.BoxText(ProfileBox::Md5);
    return;
  }
  ProfileField field;
  if (code != EN_CHANGE || state.settingFromCode[index] != 0 || !FieldOfBox(static_cast<ProfileBox>(index), &field)) {
    return;
  }
  StoreEdit(state.KeyOnShow(), field, state.BoxText(static_cast<ProfileBox>(index)));
  ShowCaption(state);
}

void OnTrackingTimer(ProfileWindowState& state) {
  // A tick that dispatches messages must not start another one inside it.
  if (state.ticking || !state.shown) return;
  state.ticking = true;
  // Only a team's server has others' changes; reading the key on show costs a tick its floor.
  if (StoreIsShared()) ShowChangesOfOthers(state);
  // The caption is redone only when the pending edits or the connection come or go, not on every tick.
  RetryPendingEdits();
  if (HasPendingEdits() != state.pendingInCaption || StoreIsOffline() != state.offlineInCaption) {
    state.pendingInCaption = HasPendingEdits();
    state.offlineInCaption = StoreIsOffline();
    ShowCaption(state);
  }
  // While the user works in this window, what is typed belongs to the contact on show: the tick
  // must not switch it away, wherever the pointer rests meanwhile.
  const bool keepContact = state.foreground && !state.KeyOnShow().empty();
  const DockPlacement placement = TrackChat(state.tracking, state, keepContact);
  // Moving a window, even to where it is, makes the system do a move's work: only a change is made.
  const bool topmost = (GetWindowLongA(state.window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  RECT now;
  if (!placement.dock) {
    if (topmost) SetWindowPos(state.window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    const DockPoint place = PlaceProfileWindow(placement.scene, ProfileWindowSize());
    if (!topmost || !GetWindowRect(state.window, &now) || now.left != place.left || now.top != place.top) {
      SetWindowPos(state.window, HWND_TOPMOST, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  state.ticking = false;
}

// Colours of the boxes and labels, whichever window the request reached first.
bool ControlColours(const ProfileWindowState& state, HDC dc, HWND control, LRESULT* brush) {
  if (BoxIndexOf(state, control) >= 0) {
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    *brush = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    return true;
  }
  if (IsLabel(state, control)) {
    *brush = TransparentLabelColours(dc);
    return true;
  }
  return false;
}

LRESULT CALLBACK ProfileWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    AttachWindowState(window, lParam);
    if (ProfileWindowState* created = StateOf(window)) created->window = window;
  }
  ProfileWindowState* state = StateOf(window);
  if (!state) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      BuildProfileControls(*state, BoxProc);
      ShowTypingState(*state);
      SetTimer(window, kTrackingTimer, kTrackingPeriod, nullptr);
      return 0;
    case WM_TIMER:
      if (wParam == kTrackingTimer) {
        OnTrackingTimer(*state);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // Sent on every change, also when another program's window takes the activation.
      state->foreground = LOWORD(wParam) != WA_INACTIVE;
      break;
    case WM_DISPLAYCHANGE:
      ForgetDockScene(state->tracking);
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) ForgetDockScene(state->tracking);
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCustomerListButtonId && HIWORD(wParam) == BN_CLICKED) {
        if (state->links.onCustomerList) state->links.onCustomerList(window);
        return 0;
      }
      OnBoxCommand(*state, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      LRESULT brush = 0;
      if (ControlColours(*state, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), &brush)) return brush;
      break;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        CloseProfileWindow(*state);
        return 0;
      }
      break;
    case WM_SETFOCUS: {
      // Activation gives the focus back to the box that had it, the remark box at first.
      HWND target = state->lastFocus && IsWindow(state->lastFocus) ? state->lastFocus : state->Box(ProfileBox::Remark);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_HELP:
      return TRUE;  // F1 does nothing
    case WM_DESTROY:
      KillTimer(window, kTrackingTimer);
      if (state->links.onDestroyed) state->links.onDestroyed();
      return 0;
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete state;  // the controls are gone by now, so is every use of the font
      return result;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::string ProfileWindowState::BoxText(ProfileBox box) const { return WindowText(Box(box)); }

void ProfileWindowState::SetBoxText(ProfileBox box, const std::string& text) {
  HWND edit = Box(box);
  if (!edit) return;
  ++settingFromCode[static_cast<int>(box)];
  SetWindowTextA(edit, text.c_str());
  --settingFromCode[static_cast<int>(box)];
}

void ProfileWindowState::AppendBoxText(ProfileBox box, const std::string& text) {
  HWND edit = Box(box);
  if (!edit) return;
  ++settingFromCode[static_cast<int>(box)];
  // A position past the end is taken as the end, whether the box counts bytes or characters.
  const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthA(edit));
  SendMessageA(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
  --settingFromCode[static_cast<int>(box)];
}

std::string ProfileWindowState::KeyOnShow() const { return keyOnShow; }
void ProfileWindowState::ShowKey(const std::string& key) {
  SetBoxText(ProfileBox::Md5, key);
  ShowTypingState(*this);
  ShowFaceOfKey(*this, key);
}

void ProfileWindowState::ShowField(ProfileField field, const std::string& text) {
  SetBoxText(BoxOfField(field), text);
  if (field == ProfileField::kRemark || field == ProfileField::kName) ShowCaption(*this);
}

void ProfileWindowState::ShowScreenshot(const std::string& picture) {
  // A resting chat gives the same picture tick after tick; making a bitmap of it again changes nothing.
  if (picture == shownPicture) return;
  ShowFacePicture(*this, picture);
  shownPicture = picture;
}

DockSize ProfileWindowSize() { return DockSize{kOuterWidth, kOuterHeight}; }

HWND CreateProfileWindow(const ProfileWindowLinks& links) {
  if (!RegisterWindowClassOnce(kWindowClass, ProfileWindowProc)) return nullptr;
  auto state = std::make_unique<ProfileWindowState>();
  state->links = links;
  const int left = links.start ? links.start->left : (GetSystemMetrics(SM_CXSCREEN) - kOuterWidth) / 2;
  const int top = links.start ? links.start->top : (GetSystemMetrics(SM_CYSCREEN) - kOuterHeight) / 2;
  // Fixed frame with caption, system menu and close box only; its own taskbar button.
  HWND window = CreateWindowWithState(std::move(state), WS_EX_APPWINDOW, kWindowClass, kCaption,
                                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, left, top, kOuterWidth, kOuterHeight,
                                      nullptr);
  if (!window) return nullptr;
  // The window shows once the creation handler is done, after any message of the store.
  if (links.onCreated) links.onCreated(window);
  if (!IsWindow(window)) return nullptr;
  // Shown without taking the activation: an active ProfileWindow keeps the contact on show
  // (the user types there), and nobody has typed yet.
  ShowWindow(window, SW_SHOWNA);
  UpdateWindow(window);
  if (ProfileWindowState* shown = StateOf(window)) shown->shown = true;
  return window;
}

HWND ProfileBoxControl(HWND window, ProfileBox box) {
  const ProfileWindowState* state = StateOf(window);
  return state ? state->Box(box) : nullptr;
}

HWND ProfileScreenshotControl(HWND window) {
  const ProfileWindowState* state = StateOf(window);
  return state ? state->screenshot : nullptr;
}

std::string ProfileBoxText(HWND window, ProfileBox box) { return WindowText(ProfileBoxControl(window, box)); }

ProfileView* ProfileWindowView(HWND window) { return StateOf(window); }

const ChatTracking* ProfileTracking(HWND window) {
  const ProfileWindowState* state = StateOf(window);
  return state ? &state->tracking : nullptr;
}

void ShowProfileOf(HWND window, const std::string& key) {
  ProfileWindowState* state = StateOf(window);
  // Not inside a tick: the tick would go on with the contact it had found.
  if (!state || state->ticking) return;
  state->ticking = true;
  ShowProfileOfKey(*state, key);
  state->ticking = false;
  SetForegroundWindow(window);
}

void RunTrackingTick(HWND window) {
  if (ProfileWindowState* state = StateOf(window)) OnTrackingTimer(*state);
}
