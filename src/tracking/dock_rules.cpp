#include "tracking/dock_rules.h"

#include <cstdlib>
#include <vector>

namespace {

// `value` moved into [low, high]; `low` when the range is empty (a window larger than the area
// keeps its top-left edge inside).
int Clamp(int value, int low, int high) {
  if (value > high) value = high;
  return value < low ? low : value;
}

bool FitsSpan(int start, int length, int low, int high) { return start >= low && start + length <= high; }

// A place beside a window: one edge is fixed (a column: its left edge; a row: its top edge), the
// other slides along the neighbour, from a preferred position.
struct Spot {
  bool column;
  int fixed;
  int preferred;
};

DockPoint PointOf(const Spot& spot, int sliding) {
  return spot.column ? DockPoint{spot.fixed, sliding} : DockPoint{sliding, spot.fixed};
}

// The spot's place inside the work area, the sliding edge as near the preferred one as fits; with
// `avoidStrip`, only a place off the strip (tried: the preferred place, then just past either end
// of the strip, nearer first). False when the spot offers no such place.
bool PlaceAt(const Spot& spot, DockSize size, const DockRect& work, const DockRect& strip, bool avoidStrip,
             DockPoint* place) {
  const int fixedLength = spot.column ? size.width : size.height;
  const int slidingLength = spot.column ? size.height : size.width;
  const int fixedLow = spot.column ? work.left : work.top;
  const int fixedHigh = spot.column ? work.right : work.bottom;
  const int slideLow = spot.column ? work.top : work.left;
  const int slideHigh = spot.column ? work.bottom : work.right;
  if (!FitsSpan(spot.fixed, fixedLength, fixedLow, fixedHigh)) return false;
  const int nearest = Clamp(spot.preferred, slideLow, slideHigh - slidingLength);
  std::vector<int> tries = {nearest};
  if (avoidStrip && !strip.Empty()) {
    const int after = spot.column ? strip.bottom : strip.right;
    const int before = (spot.column ? strip.top : strip.left) - slidingLength;
    const bool afterFirst = std::abs(after - spot.preferred) <= std::abs(before - spot.preferred);
    tries.push_back(afterFirst ? after : before);
    tries.push_back(afterFirst ? before : after);
  }
  for (int sliding : tries) {
    if (!FitsSpan(sliding, slidingLength, slideLow, slideHigh) && sliding != nearest) continue;
    const DockPoint point = PointOf(spot, sliding);
    if (avoidStrip && Overlap(RectAt(point, size), strip)) continue;
    *place = point;
    return true;
  }
  return false;
}

// The first spot, in order, with a place off the strip; else the first with a place at all; else
// the first spot pushed inside the work area.
DockPoint PlaceAmong(const std::vector<Spot>& spots, DockSize size, const DockRect& work, const DockRect& strip) {
  DockPoint place;
  for (bool avoidStrip : {true, false}) {
    for (const Spot& spot : spots) {
      if (PlaceAt(spot, size, work, strip, avoidStrip, &place)) return place;
    }
  }
  const DockPoint first = PointOf(spots.front(), spots.front().preferred);
  return DockPoint{Clamp(first.left, work.left, work.right - size.width),
                   Clamp(first.top, work.top, work.bottom - size.height)};
}

}  // namespace

bool Overlap(const DockRect& a, const DockRect& b) {
  if (a.Empty() || b.Empty()) return false;
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

DockRect RectAt(DockPoint corner, DockSize size) {
  return DockRect{corner.left, corner.top, corner.left + size.width, corner.top + size.height};
}

DockPoint PlaceProfileWindow(const DockScene& scene, DockSize profile) {
  const DockRect& work = scene.workArea;
  const int top = scene.chat.top;
  return PlaceAmong({{true, scene.chat.right, top},
                     {true, scene.chat.left - profile.width, top},
                     {true, work.right - profile.width, top},
                     {true, work.left, top}},
                    profile, work, scene.strip);
}

DockPoint PlaceQuickInputWindow(const DockRect& workArea, const DockRect& strip, const DockRect& profile,
                                DockSize quick) {
  return PlaceAmong({{true, profile.right, profile.top},
                     {true, profile.left - quick.width, profile.top},
                     {false, profile.bottom, profile.left}},
                    quick, workArea, strip);
}

StartPlaces PlaceAtStart(const DockRect& workArea, DockSize profile, DockSize quick) {
  StartPlaces places;
  places.quick.left = Clamp(workArea.right - quick.width, workArea.left, workArea.right);
  places.quick.top = workArea.top;
  places.profile.left = Clamp(places.quick.left - profile.width, workArea.left, workArea.right);
  places.profile.top = workArea.top;
  return places;
}
