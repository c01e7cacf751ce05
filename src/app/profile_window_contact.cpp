// What the ProfileWindow shows of the contact on show: which boxes take typing (none while no
// contact is on show, with a grey hint instead), the contact's face in the bottom band, and the
// caption with the contact's remark or name, and what other agents change of it meanwhile.
#include "app/profile_window_state.h"

#include <string>
#include <vector>

#include "platform/picture_box.h"
#include "platform/region_picture.h"
#include "platform/window_kit.h"
#include "store/profile_store.h"
#include "tracking/messengers.h"

namespace {

const char kCaption[] = "用户画像";
const char kCaptionJoint[] = " - ";
const char kNoContactHint[] = "把鼠标移到聊天窗口上";

// The boxes the user types into; the log box is read-only anyway.
const ProfileBox kTypingBoxes[] = {ProfileBox::Remark, ProfileBox::Name, ProfileBox::Mobile, ProfileBox::NoteInput};

bool IsTypingBox(const ProfileWindowState& state, HWND box) {
  for (ProfileBox typing : kTypingBoxes) {
    if (state.Box(typing) == box) return true;
  }
  return false;
}

// The picture's size from its header; false for bytes that are no picture.
bool PictureSize(const std::string& picture, int* width, int* height) {
  if (picture.size() < kPictureFileHeaderSize + kInfoBlockSize) return false;
  *width = static_cast<int>(ReadLe32(picture, kPictureFileHeaderSize + kInfoWidthOffset));
  *height = static_cast<int>(ReadLe32(picture, kPictureFileHeaderSize + kInfoHeightOffset));
  if (*height < 0) *height = -*height;
  return *width > 0 && *height > 0;
}

// The picture box takes the picture's proportions, as large as the band allows, centred in its height.
void FitPictureBox(const ProfileWindowState& state, int pictureWidth, int pictureHeight) {
  int width = kFaceBand.width;
  int height = static_cast<int>(static_cast<long long>(width) * pictureHeight / pictureWidth);
  if (height > kFaceBand.height) {
    height = kFaceBand.height;
    width = static_cast<int>(static_cast<long long>(height) * pictureWidth / pictureHeight);
  }
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  SetWindowPos(state.screenshot, nullptr, kFaceBand.left, kFaceBand.top + (kFaceBand.height - height) / 2, width,
               height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Keys compare ASCII letters regardless of case, as the store does.
bool ContainsKey(const std::vector<std::string>& keys, const std::string& key) {
  for (const std::string& candidate : keys) {
    if (candidate.size() == key.size() && lstrcmpiA(candidate.c_str(), key.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

void ScrollToEnd(HWND edit) {
  const WPARAM end = static_cast<WPARAM>(GetWindowTextLengthA(edit));
  SendMessageA(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

// Another agent changed the contact on show: its fields show anew, except in the box the user is
// typing in, which keeps the user's text.
void ShowChangesOfOthers(ProfileWindowState& state) {
  const std::string key = state.KeyOnShow();
  const StoreChanges changes = TakeStoreChanges(key);
  if (key.empty() || (!changes.everything && !ContainsKey(changes.keys, key))) return;
  const HWND typingIn = GetFocus();
  for (ProfileField field : kProfileFields) {
    const ProfileBox box = BoxOfField(field);
    if (state.Box(box) == typingIn && field != ProfileField::kLog) continue;
    const FieldRead read = ReadFieldChecked(key, field);
    if (!read.ok || read.text == state.BoxText(box)) continue;
    state.ShowField(field, read.text);
    if (field == ProfileField::kLog) ScrollToEnd(state.Box(box));
  }
}

bool ContactOnShow(const ProfileWindowState& state) { return !state.KeyOnShow().empty(); }

void ShowTypingState(ProfileWindowState& state) {
  const BOOL readOnly = ContactOnShow(state) ? FALSE : TRUE;
  for (ProfileBox box : kTypingBoxes) {
    HWND edit = state.Box(box);
    if (!edit) continue;
    SendMessageA(edit, EM_SETREADONLY, readOnly, 0);
    InvalidateRect(edit, nullptr, TRUE);
  }
}

void PaintNoContactHint(const ProfileWindowState& state, HWND box) {
  if (ContactOnShow(state) || !IsTypingBox(state, box) || GetWindowTextLengthA(box) != 0) return;
  ScopedWindowDc dc(box, GetDC(box));
  if (!dc.get()) return;
  ScopedSelectObject font(dc.get(), state.font.get());
  SetTextColor(dc.get(), GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc.get(), TRANSPARENT);
  RECT client;
  GetClientRect(box, &client);
  client.left += 2;
  client.top += 1;
  DrawTextA(dc.get(), kNoContactHint, -1, &client, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void ShowFacePicture(ProfileWindowState& state, const std::string& picture) {
  ShowRegionPicture(state.screenshot, picture);
  int width = 0;
  int height = 0;
  const bool shown = PictureSize(picture, &width, &height) &&
                     SendMessageA(state.screenshot, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
  if (shown) FitPictureBox(state, width, height);
  ShowWindow(state.screenshot, shown ? SW_SHOWNA : SW_HIDE);
  ShowWindow(state.faceText, SW_HIDE);
}

void ShowFaceOfKey(ProfileWindowState& state, const std::string& key) {
  const Messenger* messenger = MessengerNamed(state.tracking.messenger);
  // A contact told by a capture shows the captured picture, which every tick renews.
  if (!messenger || messenger->keyedByCapture) return;
  SetWindowTextA(state.faceText, key.c_str());
  ShowWindow(state.faceText, key.empty() ? SW_HIDE : SW_SHOWNA);
  ShowWindow(state.screenshot, SW_HIDE);
}

void ShowCaption(const ProfileWindowState& state) {
  std::string who = state.BoxText(ProfileBox::Remark);
  if (who.empty()) who = state.BoxText(ProfileBox::Name);
  std::string caption = who.empty() ? std::string(kCaption) : std::string(kCaption) + kCaptionJoint + who;
  // While the team's server cannot be reached, or edits wait for the database, the caption says so.
  if (StoreIsOffline()) caption += "（离线）";
  if (HasPendingEdits()) caption += "（未保存）";
  if (WindowText(state.window) != caption) SetWindowTextA(state.window, caption.c_str());
}
