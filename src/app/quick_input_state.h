#pragma once
// Inside the QuickInputWindow: the state it keeps behind its handle, shared by its source files.
#include <windows.h>

#include <memory>
#include <vector>

#include "app/quick_input_window.h"
#include "app/reply_keys_state.h"
#include "common/library_entry.h"
#include "library/library_search.h"
#include "platform/scoped.h"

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
  ReplyKeysState replyKeys;

  HWND Control(QuickControl control) const { return controls[static_cast<int>(control)]; }
  ReplyValues ReplyValuesNow() const { return links.replyValues ? links.replyValues() : ReplyValues(); }
};

// Builds every control and the pop-up menu; false when one could not be made.
bool BuildQuickInputControls(QuickInputState& state);

// A double-click on the main list or on the search list (Enter in the keyword box does the same).
void OnMainListDoubleClick(QuickInputState& state);
void OnSearchListDoubleClick(QuickInputState& state);
