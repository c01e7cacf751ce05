#pragma once
// The QuickInputWindow ("快捷输入"): the library in the main list, saving a typed text as an entry,
// deleting an entry's file, the keyword search, delivery of an entry by double-click, the import
// of pictures and videos, and docking to the right of the ProfileWindow while "置顶跟随" is ticked.
// The window keeps its state behind its handle.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "delivery/reply_placeholders.h"
#include "platform/window_handle.h"
#include "tracking/dock_rules.h"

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

struct QuickInputLinks {
  std::string appDir;                     // the library lies in its three folders under 资源
  HWND dockTo = nullptr;                  // the ProfileWindow: docking, and the owner of the open-file dialog
  std::function<WindowHandle()> chatWindow;  // where a double-click pastes (may be null or closed)
  std::function<ReplyValues()> replyValues;  // what a text's placeholders are filled with, asked at each delivery
  std::function<void()> onDestroyed;      // the program ends here
  std::function<DockRect()> captureStrip;  // the chat's strip to leave free (empty: none)
  std::optional<DockPoint> start;          // where the window opens; centred without one
};

// The window's outer size.
DockSize QuickInputWindowSize();

// Creates and shows the window, non-modal and without owner, fills the main list and starts the
// docking timer. Null on failure.
HWND CreateQuickInputWindow(const QuickInputLinks& links);

// The control of the window; null for a window that is none.
HWND QuickInputControl(HWND window, QuickControl control);
// The control's id in the window (GetDlgItem, WM_COMMAND), the same in every run.
int QuickInputControlId(QuickControl control);

// Deletes every row of the main list and fills it anew from the folders. A refresh asked for while
// a filling runs (from inside its message pump) is done once that filling has ended.
void RefreshMainList(HWND window);

// One tick of 时钟_窗口跟随微信: the window goes beside the ProfileWindow, inside the work area
// of its monitor and off the chat's capture strip (dock_rules.h).
void FollowProfileWindow(HWND window);

// Whether the latest keyword search has not finished yet.
bool SearchRunning(HWND window);
