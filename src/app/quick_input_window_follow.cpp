// The QuickInputWindow's docking beside the ProfileWindow (时钟_窗口跟随微信).
#include "app/quick_input_state.h"
#include "platform/windows_query.h"
#include "tracking/dock_rules.h"

// Reads both window rectangles and fills the cached work area when needed. PlaceQuickInputWindow
// picks the spot, which is then applied.
void FollowProfileWindow(QuickInputState& state) {
  HWND profile = state.links.dockTo;
  RECT target;
  RECT own;
  if (!profile || !GetWindowRect(profile, &target) || !GetWindowRect(state.window, &own)) return;
  // The monitor is queried again only when the ProfileWindow's rectangle has changed, or when a
  // display or work-area change cleared workAreaKnown. Otherwise every 100 ms tick would query it.
  if (!state.workAreaKnown || !EqualRect(&target, &state.workAreaFor)) {
    const WindowBox work = WorkAreaOf(profile);
    // WindowBox gives width and height; DockRect needs right and bottom edges.
    state.workArea = DockRect{work.left, work.top, work.left + work.width, work.top + work.height};
    state.workAreaFor = target;
    state.workAreaKnown = true;
  }
  const DockRect strip = state.links.captureStrip ? state.links.captureStrip() : DockRect();
  const DockPoint place = PlaceQuickInputWindow(state.workArea, strip, DockRect{target.left, target.top, target.right, target.bottom},
                                                DockSize{own.right - own.left, own.bottom - own.top});
  // A window already in place is not moved again.
  if (own.left == place.left && own.top == place.top) return;
  SetWindowPos(state.window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
