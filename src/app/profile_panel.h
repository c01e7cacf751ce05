#pragma once
// The profile panel: the editing side of the ProfileWindow. Every change of a profile box is
// stored at once under the key in 编辑框_MD5; Enter in the note box appends a dated log entry.
#include <windows.h>
#include <oleauto.h>

#include <string>

// Text-changed handlers of the profile boxes: each stores its box's whole text in its field of
// the row keyed by 编辑框_MD5, whatever the key and the stored value are.
void OnRemarkBoxChanged();  // 编辑框1_备注 -> 备注
void OnNameBoxChanged();    // 编辑框2_姓名 -> 姓名
void OnMobileBoxChanged();  // 编辑框3_手机 -> 手机
void OnLogBoxChanged();     // 编辑框5_记录查看 -> 记录

// Modifier keys held with a key press (bits).
enum KeyModifier : unsigned { kModifierShift = 1, kModifierCtrl = 2, kModifierAlt = 4 };

// Key-pressed handler of 编辑框4_记录输入. Enter (13), with any modifiers, appends the note, a
// line break and the date-and-time stamp to the log box, waits 100 ms while dispatching messages,
// then empties the note box. Other keys do nothing.
void OnNoteInputKeyDown(int keyCode, unsigned modifiers);

// The date of `moment` formatted by GetDateFormatA with `datePicture`, followed by its time
// formatted by GetTimeFormatA with `timePicture` (user's default locale, no flags).
std::string DateTimeStamp(const SYSTEMTIME& moment, const char* datePicture, const char* timePicture);
// The same for a date-and-time value counting days from 30 December 1899; empty when the value
// is no calendar moment.
std::string DateTimeStamp(DATE moment, const char* datePicture, const char* timePicture);

// The pictures of a log entry's stamp: "2026-3-6/" then "02:05\r\n" (12-hour clock, no marker).
extern const char kLogDatePicture[];
extern const char kLogTimePicture[];
