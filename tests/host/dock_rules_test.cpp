#include "tracking/dock_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The screen the tests run on, and the two windows' outer sizes.
const DockRect kScreen = {0, 0, 1280, 1024};
const DockSize kProfile = {325, 559};
const DockSize kQuick = {388, 800};

// WeChat's capture strip of a chat window whose client area starts 4 right of and 23 below its corner.
DockRect WeChatStrip(const DockRect& chat) {
  const int left = chat.left + 4 + 315;
  const int top = chat.top + 23 + 5;
  return DockRect{left, top, left + 400, top + 50};
}

bool Inside(const DockRect& inner, const DockRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

struct PlacementCase {
  const char* name;
  DockRect chat;
  DockPoint profile;
  DockPoint quick;
  bool stripFree;  // whether both windows leave the capture strip free
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

const PlacementCase kPlacements[] = {
    // The profile at the chat's right edge; no room for the quick input beyond it, so it goes
    // left of the profile, over the chat but below its strip.
    {"ChatAtTheLeft", {0, 100, 740, 400}, {740, 100}, {352, 178}, true},
    // No room on the right: the profile goes left of the chat; the quick input follows on the
    // profile's right, over the chat, but below its strip.
    {"ChatAtTheRight", {600, 0, 1280, 300}, {275, 0}, {600, 78}, true},
    // Low on the screen: the profile rises as far as needed; the quick input, with no room on
    // the right, goes left of the profile and above the strip.
    {"ChatAtTheBottom", {100, 800, 840, 1000}, {840, 465}, {452, 28}, true},
    // Maximised, its frame past the screen's edges: the profile inside the right edge, the quick
    // input to its left, below the strip.
    {"ChatMaximised", {-4, -4, 1284, 1028}, {955, 0}, {567, 74}, true},
    // Near the bottom right corner nothing beside the profile misses the strip: on screen is what counts.
    {"ChatAtTheBottomRight", {700, 700, 1280, 1024}, {375, 465}, {700, 224}, false},
    // Where an unknown chat window puts it: the screen's corner.
    {"NoChatWindow", {0, 0, 0, 0}, {0, 0}, {325, 0}, true},
};

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, BothWindowsLieInsideTheWorkAreaWithoutCoveringEachOther) {
  const PlacementCase& c = GetParam();
  DockScene scene;
  scene.workArea = kScreen;
  scene.chat = c.chat;
  scene.strip = c.chat.Empty() ? DockRect() : WeChatStrip(c.chat);

  const DockPoint profileCorner = PlaceProfileWindow(scene, kProfile);
  const DockRect profile = RectAt(profileCorner, kProfile);
  const DockRect quick = RectAt(PlaceQuickInputWindow(kScreen, scene.strip, profile, kQuick), kQuick);

  EXPECT_EQ(profile.left, c.profile.left);
  EXPECT_EQ(profile.top, c.profile.top);
  EXPECT_EQ(quick.left, c.quick.left);
  EXPECT_EQ(quick.top, c.quick.top);
  EXPECT_TRUE(Inside(profile, kScreen));
  EXPECT_TRUE(Inside(quick, kScreen));
  EXPECT_FALSE(Overlap(profile, quick));
  EXPECT_FALSE(Overlap(profile, scene.strip));
  EXPECT_EQ(!Overlap(quick, scene.strip), c.stripFree);
}

INSTANTIATE_TEST_SUITE_P(Chats, Placement, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(Placement, ChatTitledByItsCaptionHasNoStripToAvoid) {
  DockScene scene;
  scene.workArea = kScreen;
  scene.chat = {600, 0, 1280, 300};
  const DockRect profile = RectAt(PlaceProfileWindow(scene, kProfile), kProfile);
  const DockPoint quick = PlaceQuickInputWindow(kScreen, DockRect(), profile, kQuick);
  EXPECT_EQ(quick.left, 600);
  EXPECT_EQ(quick.top, 0);
}

TEST(Placement, NarrowChatLeavesRoomForBothOnItsRight) {
  DockScene scene;
  scene.workArea = kScreen;
  scene.chat = {0, 100, 500, 400};
  const DockPoint profile = PlaceProfileWindow(scene, kProfile);
  EXPECT_EQ(profile.left, 500);
  EXPECT_EQ(profile.top, 100);
  const DockPoint quick = PlaceQuickInputWindow(kScreen, DockRect(), RectAt(profile, kProfile), kQuick);
  EXPECT_EQ(quick.left, 825);
  EXPECT_EQ(quick.top, 100);
}

TEST(Placement, WorkAreaAwayFromTheOriginIsKeptTo) {
  // A second monitor on the left, its taskbar at the bottom.
  const DockRect work = {-1920, 0, 0, 1040};
  DockScene scene;
  scene.workArea = work;
  scene.chat = {-800, 900, -100, 1080};
  const DockRect profile = RectAt(PlaceProfileWindow(scene, kProfile), kProfile);
  const DockRect quick = RectAt(PlaceQuickInputWindow(work, DockRect(), profile, kQuick), kQuick);
  EXPECT_TRUE(Inside(profile, work));
  EXPECT_TRUE(Inside(quick, work));
  EXPECT_FALSE(Overlap(profile, quick));
  EXPECT_EQ(profile.right, scene.chat.left);
}

TEST(Placement, WindowLargerThanTheWorkAreaKeepsItsCornerInside) {
  const DockRect work = {0, 0, 300, 400};
  DockScene scene;
  scene.workArea = work;
  scene.chat = {0, 0, 200, 200};
  const DockPoint profile = PlaceProfileWindow(scene, kProfile);
  EXPECT_EQ(profile.left, 0);
  EXPECT_EQ(profile.top, 0);
  const DockPoint quick = PlaceQuickInputWindow(work, DockRect(), RectAt(profile, kProfile), kQuick);
  EXPECT_EQ(quick.left, 0);
  EXPECT_EQ(quick.top, 0);
}

TEST(PlaceAtStart, SideBySideAtTheRightEdgeOfTheWorkArea) {
  const StartPlaces places = PlaceAtStart(kScreen, kProfile, kQuick);
  EXPECT_EQ(places.quick.left, 1280 - 388);
  EXPECT_EQ(places.quick.top, 0);
  EXPECT_EQ(places.profile.left, 1280 - 388 - 325);
  EXPECT_EQ(places.profile.top, 0);
  const DockRect taskbarAtTop = {0, 40, 1280, 1024};
  EXPECT_EQ(PlaceAtStart(taskbarAtTop, kProfile, kQuick).profile.top, 40);
}

}  // namespace
