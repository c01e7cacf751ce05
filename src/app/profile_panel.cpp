#include "app/profile_panel.h"

#include "app/profile_window.h"
#include "common/message_pump.h"
#include "store/profile_store.h"

const char kLogDatePicture[] = "yyyy-M-d/";
const char kLogTimePicture[] = "hh:mm\r\n";

namespace {

// The picture buffers of the Windows formatters hold 50 characters.
constexpr int kStampBufferSize = 50;

void StoreBox(ProfileBox box, const char* field) {
  // The result is of no use here: a failed write leaves the text in the box and the old value
  // in the store, which the next load of the contact brings back.
  UpdateField(kProfileTable, field, kProfileKeyField, GetBoxText(ProfileBox::Md5), GetBoxText(box));
}

}  // namespace

void OnRemarkBoxChanged() { StoreBox(ProfileBox::Remark, "备注"); }
void OnNameBoxChanged() { StoreBox(ProfileBox::Name, "姓名"); }
void OnMobileBoxChanged() { StoreBox(ProfileBox::Mobile, "手机"); }
void OnLogBoxChanged() { StoreBox(ProfileBox::Log, "记录"); }

void OnNoteInputKeyDown(int keyCode, unsigned /*modifiers*/) {
  if (keyCode != VK_RETURN) return;
  SYSTEMTIME now;
  GetLocalTime(&now);
  const std::string entry =
      GetBoxText(ProfileBox::NoteInput) + "\r\n" + DateTimeStamp(now, kLogDatePicture, kLogTimePicture);
  // Appending fires the log box's handler, so the entry is stored before the wait, under the
  // contact on show now, whatever a nested tick loads meanwhile.
  AppendBoxText(ProfileBox::Log, entry);
  PumpMessagesFor(100);
  SetBoxText(ProfileBox::NoteInput, "");
}

std::string DateTimeStamp(const SYSTEMTIME& moment, const char* datePicture, const char* timePicture) {
  // Locale 0 is the user's default; no flags, so "hh" is the 12-hour clock and characters that
  // are no format codes ("-", "/", ":", CR, LF) are copied as they are.
  char date[kStampBufferSize] = "";
  char time[kStampBufferSize] = "";
  if (GetDateFormatA(0, 0, &moment, datePicture, date, kStampBufferSize) == 0) date[0] = '\0';
  if (GetTimeFormatA(0, 0, &moment, timePicture, time, kStampBufferSize) == 0) time[0] = '\0';
  return std::string(date) + time;
}

std::string DateTimeStamp(DATE moment, const char* datePicture, const char* timePicture) {
  SYSTEMTIME fields;
  if (!VariantTimeToSystemTime(moment, &fields)) return std::string();
  return DateTimeStamp(fields, datePicture, timePicture);
}
