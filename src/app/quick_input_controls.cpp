// The QuickInputWindow's controls, where the form puts them.
#include "app/quick_input_state.h"

#include <commctrl.h>

#include "app/library_list_view.h"
#include "library/search_rules.h"
#include "platform/window_kit.h"

namespace {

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

HWND CreateControl(HWND parent, const ControlLayout& layout, HFONT font) {
  const int left = layout.inGroup ? kGroupLeft + layout.left : layout.left;
  const int top = layout.inGroup ? kGroupTop + layout.top : layout.top;
  const int id = QuickInputControlId(layout.control);
  if (layout.kind == ControlKind::LibraryList) {
    // Rows kept beside the list: a library of thousands fills and empties at once (the window
    // answers the list's questions).
    return CreateVirtualLibraryList(parent, id, left, top, layout.width, layout.height, font);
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
  return CreateChildControl(parent, id, windowClass, layout.text, style & ~(WS_CHILD | WS_VISIBLE), exStyle, left, top,
                            layout.width, height, font);
}

}  // namespace

bool BuildQuickInputControls(QuickInputState& state) {
  state.font.reset(CreateUiFont());
  for (const ControlLayout& layout : kLayout) {
    HWND control = CreateControl(state.window, layout, state.font.get());
    if (!control) return false;
    state.controls[static_cast<int>(layout.control)] = control;
  }
  HWND filter = state.Control(QuickControl::KindFilter);
  for (const char* item : kKindFilterItems) SendMessageA(filter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessageA(filter, CB_SETCURSEL, 0, 0);
  // The closed box is as high as the form says: its selection field plus the 3-pixel borders.
  SendMessageA(filter, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 22 - 6);
  SendMessageA(state.Control(QuickControl::Following), BM_SETCHECK, BST_CHECKED, 0);

  state.menu = CreateMenu();
  state.entryMenu = CreatePopupMenu();
  if (!state.menu || !state.entryMenu) {
    if (state.entryMenu) DestroyMenu(state.entryMenu);
    state.entryMenu = nullptr;
    return false;
  }
  AppendMenuA(state.entryMenu, MF_STRING, kDeleteCommand, "删除");
  AppendMenuA(state.menu, MF_POPUP, reinterpret_cast<UINT_PTR>(state.entryMenu), "菜单");
  return true;
}

int QuickInputControlId(QuickControl control) { return 1001 + static_cast<int>(control); }
