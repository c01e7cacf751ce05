#pragma once
// Inside the QuickInputWindow: the state it keeps behind its handle, shared by its source files.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/quick_input_window.h"
#include "app/reply_keys_state.h"
#include "common/library_entry.h"
#include "library/library_search.h"
#include "platform/scoped.h"
#include "tracking/dock_rules.h"

constexpr int kQuickControlCount = static_cast<int>(QuickControl::SearchList) + 1;
constexpr int kDeleteCommand = 2001;  // 菜单 > 删除

struct QuickInputState {
  HWND window = nullptr;
  HWND controls[kQuickControlCount] = {};
  ScopedFont font;
  HMENU menu = nullptr;       // 菜单: the hidden top-level item, destroyed with its pop-up
  HMENU entryMenu = nullptr;  // its children, the main list's pop-up menu
  QuickInputLinks links;
  // The entries of the main list, top down, as the last filling listed them; a search takes them.
  std::shared_ptr<const std::vector<LibraryEntry>> entries = std::make_shared<std::vector<LibraryEntry>>();
  // Refresh re-entrancy: a refresh asked for inside a filling's message pump is only noted, and
  // the running refresh fills the list once more when its filling ends.
  bool filling = false;
  bool refreshAgain = false;
  LibrarySearch search;
  // While a search adds rows, the search list paints only now and then and at the end.
  bool searchPaintHeld = false;
  // 内容_编辑框 shows only the start of a long entry, with a note saying so.
  bool contentCut = false;
  // Each double-click's delivery; a long text read in the background delivers only while its
  // double-click is the latest.
  unsigned delivery = 0;
  std::wstring boxPathAfterDelivery;  // the main list's content box waits for the delivery
  ReplyKeysState replyKeys;
  // The work area the window docks in, found for the ProfileWindow at `workAreaFor`: asked again
  // when that window moves or the system announces new displays or work areas (under Wine each
  // asking costs six round trips to its server, on every follow tick).
  bool workAreaKnown = false;
  RECT workAreaFor = {};
  DockRect workArea;

  HWND Control(QuickControl control) const { return controls[static_cast<int>(control)]; }
  ReplyValues ReplyValuesNow() const { return links.replyValues ? links.replyValues() : ReplyValues(); }
};

// One docking tick: beside the ProfileWindow, inside its monitor's work area, off the chat's strip.
void FollowProfileWindow(QuickInputState& state);

// Builds every control and the pop-up menu; false when one could not be made.
bool BuildQuickInputControls(QuickInputState& state);

// The note after the start of an entry too long for 内容_编辑框.
extern const char kContentCutNote[];

// Delivery by double-click on the main list or on the search list (quick_input_delivery.cpp; Enter
// in the keyword box does the same). A text too long to read on the GUI thread is read in the
// background and delivered when kEntryTextMessage brings it.
void OnMainListDoubleClick(QuickInputState& state);
void OnSearchListDoubleClick(QuickInputState& state);

constexpr UINT kEntryTextMessage = WM_APP + 2;  // wParam: the delivery; lParam: EntryTextRead*
struct EntryTextRead {
  std::string text;
  bool ok = false;  // the text is on the clipboard
};
LRESULT OnEntryTextRead(QuickInputState& state, unsigned delivery, EntryTextRead& read);
constexpr UINT kEntryStartMessage = WM_APP + 3;  // wParam: the delivery whose content box is due
void OnEntryStartDue(QuickInputState& state, unsigned delivery);
