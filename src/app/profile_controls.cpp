// The ProfileWindow's controls, where the form puts them.
#include "app/profile_window_state.h"

#include <commctrl.h>

#include "app/profile_controls.h"
#include "platform/window_kit.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

// The group boxes hold edit boxes: their notifications and colour requests go on to the window,
// which handles those of every box alike.
LRESULT CALLBACK GroupProc(HWND group, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
      return SendMessageA(GetParent(group), message, wParam, lParam);
    case WM_NCDESTROY:
      RemoveWindowSubclass(group, GroupProc, kSubclassId);
      break;
  }
  return DefSubclassProc(group, message, wParam, lParam);
}

HWND AddLabel(ProfileWindowState& state, int id, const char* text, int left, int top) {
  // Three characters are a pixel wider than the label: clip the last one rather than wrap it away.
  return CreateChildControl(state.window, id, "STATIC", text, SS_LEFTNOWORDWRAP, 0, left, top, 35, 20,
                            state.font.get());
}

HWND AddGroup(ProfileWindowState& state, int id, const char* caption, int left, int top, int width, int height) {
  // Clipping its children keeps the group box's painting off the edit boxes inside it.
  HWND group = CreateChildControl(state.window, id, "BUTTON", caption, WS_CLIPCHILDREN | BS_GROUPBOX, 0, left, top,
                                  width, height, state.font.get());
  if (group) SetWindowSubclass(group, GroupProc, kSubclassId, 0);
  return group;
}

void AddBox(ProfileWindowState& state, SUBCLASSPROC boxProc, ProfileBox box, HWND parent, DWORD style, int left,
            int top, int width, int height) {
  HWND edit = CreateChildControl(parent, ProfileBoxControlId(box), "EDIT", "", style, WS_EX_CLIENTEDGE, left, top,
                                 width, height, state.font.get());
  state.boxes[static_cast<int>(box)] = edit;
  if (!edit) return;
  SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);  // 0: as much as the box can hold
  SetWindowSubclass(edit, boxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&state));
}

}  // namespace

void BuildProfileControls(ProfileWindowState& state, SUBCLASSPROC boxProc) {
  state.font.reset(CreateUiFont());
  const DWORD singleLine = WS_TABSTOP | ES_AUTOHSCROLL;
  const DWORD multiLine = WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL;

  state.labels[0] = AddLabel(state, kRemarkLabelId, "备注：", 5, 2);
  AddBox(state, boxProc, ProfileBox::Remark, state.window, singleLine | ES_LEFT, 40, 2, 272, 21);
  state.labels[1] = AddLabel(state, kNameLabelId, "姓名：", 5, 25);
  AddBox(state, boxProc, ProfileBox::Name, state.window, singleLine | ES_CENTER, 40, 25, 96, 21);
  state.labels[2] = AddLabel(state, kMobileLabelId, "手机：", 142, 26);
  AddBox(state, boxProc, ProfileBox::Mobile, state.window, singleLine | ES_CENTER, 174, 25, 137, 21);

  HWND noteGroup = AddGroup(state, kNoteGroupId, "记录输入", 2, 48, 316, 96);
  AddBox(state, boxProc, ProfileBox::NoteInput, noteGroup, multiLine | ES_WANTRETURN, 5, 15, 305, 73);

  HWND logGroup = AddGroup(state, kLogGroupId, "记录查看", 3, 146, 316, 358);
  AddBox(state, boxProc, ProfileBox::Log, logGroup, multiLine | ES_READONLY, 5, 15, 305, 335);
  // The bottom band shows whom the profile belongs to: the captured region, scaled into the band
  // (hidden until there is one), or the key of a contact told by its title.
  state.screenshot = CreateChildControl(state.window, kScreenshotBoxId, "STATIC", "", SS_BITMAP | SS_REALSIZECONTROL,
                                        0, kFaceBand.left, kFaceBand.top, kFaceBand.width, kFaceBand.height,
                                        state.font.get());
  ShowWindow(state.screenshot, SW_HIDE);
  state.faceText = CreateChildControl(state.window, kFaceTextId, "STATIC", "", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, 0,
                                      kFaceBand.left, kFaceBand.top, kFaceBand.width, kFaceBand.height,
                                      state.font.get());
  ShowWindow(state.faceText, SW_HIDE);

  // The band below the log: the button at its right end. Subclassed like the boxes, so Esc closes
  // the window also when the button has the focus.
  HWND customerList = CreateChildControl(state.window, kCustomerListButtonId, "BUTTON", "客户列表",
                                         WS_TABSTOP | BS_PUSHBUTTON, 0, 245, 506, 73, 22, state.font.get());
  if (customerList) SetWindowSubclass(customerList, boxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&state));

  AddBox(state, boxProc, ProfileBox::Md5, state.window, ES_AUTOHSCROLL, 19, 531, 272, 20);
  ShowWindow(state.Box(ProfileBox::Md5), SW_HIDE);
}

ProfileBox BoxOfField(ProfileField field) {
  switch (field) {
    case ProfileField::kRemark: return ProfileBox::Remark;
    case ProfileField::kName: return ProfileBox::Name;
    case ProfileField::kMobile: return ProfileBox::Mobile;
    case ProfileField::kLog: return ProfileBox::Log;
  }
  return ProfileBox::Remark;
}
