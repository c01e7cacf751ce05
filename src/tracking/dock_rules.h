#pragma once
// Where the two windows go beside a chat window: always fully inside the work area of the chat's
// monitor, and off the chat's capture strip (the part of it the contact is told by) whenever a
// place that fits leaves it free. Plain screen rectangles in, a window's top-left corner out.

struct DockRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

struct DockSize {
  int width = 0;
  int height = 0;
};

struct DockPoint {
  int left = 0;
  int top = 0;
};

// What a docking looks at: the work area of the monitor that shows the chat window, the chat
// window, and its capture strip (empty when its contact is told by its title).
struct DockScene {
  DockRect workArea;
  DockRect chat;
  DockRect strip;
};

bool Overlap(const DockRect& a, const DockRect& b);
DockRect RectAt(DockPoint corner, DockSize size);

// The ProfileWindow: at the chat's right edge, top edges level, when that fits; otherwise left of
// the chat; otherwise inside the work area's right edge, else its left edge. The top follows the
// chat's top as far as the work area allows.
DockPoint PlaceProfileWindow(const DockScene& scene, DockSize profile);

// The QuickInputWindow beside the ProfileWindow (at `profile`): to its right when that fits, else
// to its left, else below it; it never covers the ProfileWindow unless nothing else fits.
DockPoint PlaceQuickInputWindow(const DockRect& workArea, const DockRect& strip, const DockRect& profile,
                                DockSize quick);

// Before any chat: both windows side by side at the work area's right edge, tops level with it.
struct StartPlaces {
  DockPoint profile;
  DockPoint quick;
};
StartPlaces PlaceAtStart(const DockRect& workArea, DockSize profile, DockSize quick);
