#pragma once
// Inside the ProfileWindow: the state it keeps behind its handle, shared by its two source files
// (the window's events, and the building of its controls).
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "app/profile_window.h"
#include "platform/scoped.h"

constexpr int kProfileBoxCount = 6;

// The band at the bottom of the window where the contact's face shows, in client pixels.
struct FaceBand {
  int left;
  int top;
  int width;
  int height;
};
constexpr FaceBand kFaceBand = {3, 506, 237, 22};

struct ProfileWindowState final : ProfileView {
  HWND window = nullptr;
  HWND boxes[kProfileBoxCount] = {};
  HWND labels[3] = {};
  HWND screenshot = nullptr;  // 图片框_截图: the captured face, in the bottom band
  HWND faceText = nullptr;    // the bottom band for a contact told by its title: the key
  ScopedFont font;
  HWND lastFocus = nullptr;
  ProfileWindowLinks links;
  ChatTracking tracking;
  // Ticks wait until the window has first shown: a tick in a message pass of the start-up (the
  // library's listing makes some) would otherwise change a window nobody has seen yet.
  bool shown = false;
  bool ticking = false;
  // The window is the foreground window, as its activation messages tell: the tick asks this every
  // 100 ms, and under Wine asking the system is a round trip to its server.
  bool foreground = false;
  bool pendingInCaption = false;  // what the last tick showed of the pending edits
  bool offlineInCaption = false;  // and of a team's server that cannot be reached
  // The region picture on show: the same bytes again leave the picture box as it is.
  std::string shownPicture;
  // The text of the key box, kept as it changes: the tick compares it every 100 ms, and under Wine
  // reading a box costs a good part of a tick.
  std::string keyOnShow;
  // While code sets a box's text, the box's own EN_CHANGE is no edit of the user's.
  int settingFromCode[kProfileBoxCount] = {};

  HWND Box(ProfileBox box) const { return boxes[static_cast<int>(box)]; }
  std::string BoxText(ProfileBox box) const;
  // Sets a box's text from code; nothing is stored.
  void SetBoxText(ProfileBox box, const std::string& text);
  // Appends at the end of a box (caret moved there and scrolled into view); nothing is stored.
  void AppendBoxText(ProfileBox box, const std::string& text);

  std::string KeyOnShow() const override;
  void ShowKey(const std::string& key) override;
  void ShowField(ProfileField field, const std::string& text) override;
  void ShowScreenshot(const std::string& picture) override;
};

// Builds every control of the window (the boxes subclassed with `boxProc`).
void BuildProfileControls(ProfileWindowState& state, SUBCLASSPROC boxProc);

// The box that shows a field.
ProfileBox BoxOfField(ProfileField field);

// The contact on show (profile_window_contact.cpp).
bool ContactOnShow(const ProfileWindowState& state);
// The typing boxes take typing only while a contact is on show.
void ShowTypingState(ProfileWindowState& state);
// After the box has painted: the grey hint in an empty typing box while no contact is on show.
void PaintNoContactHint(const ProfileWindowState& state, HWND box);
// The bottom band: the captured picture (hidden when empty), or for a title-keyed contact its key.
void ShowFacePicture(ProfileWindowState& state, const std::string& picture);
void ShowFaceOfKey(ProfileWindowState& state, const std::string& key);
// What other agents changed of the contact on show (on a team's server, asked once a tick): its
// fields show anew, except in the box the user is typing in.
void ShowChangesOfOthers(ProfileWindowState& state);
// Moves the caret of an edit box to its end and scrolls it into view.
void ScrollToEnd(HWND edit);
// "用户画像", followed by " - " and the remark (or else the name) on show when there is one.
void ShowCaption(const ProfileWindowState& state);
