#pragma once
// The QuickInputWindow ("快捷输入"): the library in the main list, saving a typed text as an entry,
// deleting an entry's file, the keyword search on a worker thread, and docking to the right of the
// ProfileWindow while "置顶跟随" is ticked.
#include <windows.h>

#include <string>

// The window's controls, by their form names.
enum class QuickControl {
  Following,     // 置顶_选择框 "置顶跟随"
  Refresh,       // 刷新_按钮 "刷新"
  DirectSend,    // 双击直接发送_选择框 "双击直接发送"
  Group,         // 分组框1
  SearchLabel,   // 透明标签11 "查找："
  SearchBox,     // 查找_编辑框
  KindFilter,    // 查找类型_组合框
  MainList,      // 超级列表框1 (inside 分组框1, as are the controls below)
  TitleLabel,    // 透明标签1 "标题："
  TitleBox,      // 标题_编辑框
  ContentLabel,  // 透明标签3 "内容："
  Save,          // 保存_按钮 "保存"
  ContentBox,    // 内容_编辑框
  AddMedia,      // 按钮_添加图片或视频 "添加图片或视频"
  SearchList,    // 搜索结果_超级列表框
};

// Loads the window at start-up (from the ProfileWindow's creation handler) over the library under
// ResourceDir(); destroying it ends the program with exit code 0. It goes with the ProfileWindow
// (g_state.profileWindow), should that window's destruction not have ended the program.
void LoadQuickInputWindow();

// Creates and shows the window, non-modal and without owner, over the library folders under
// `resourceDir`, sets g_state.quickInputWindow and runs OnCreated (fills the main list, starts the
// docking timer). `onDestroyed` runs when the window is destroyed. Null on failure. A window
// still open from an earlier call is destroyed first, without running its `onDestroyed`.
HWND CreateQuickInputWindow(const std::string& resourceDir, void (*onDestroyed)());

// The control of the current window; null while no window exists.
HWND QuickInputControl(QuickControl control);
// The control's id in the window (GetDlgItem, WM_COMMAND), the same in every run.
int QuickInputControlId(QuickControl control);

// Deletes every row of the main list and fills it anew from the folders. A refresh asked for while
// a filling runs (from inside its message pump) is done once that filling has ended.
void RefreshMainList();

// One tick of 时钟_窗口跟随微信: the window's left edge goes to the ProfileWindow's right edge,
// top edges level. Nothing happens while g_state.profileWindow is null.
void FollowProfileWindow();
