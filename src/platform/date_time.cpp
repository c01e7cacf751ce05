/*
 * Reads the local wall clock into a LocalMoment, formats a moment into one stamp through the
 * system's date and time formatters, and gives a steady millisecond count and a pause for
 * deadlines.
 */
#include "platform/date_time.h"

#include <windows.h>

namespace {

// The picture buffers of the system's formatters hold 50 characters.
constexpr int kStampBufferSize = 50;

}  // namespace

LocalMoment LocalNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  LocalMoment moment;
  moment.year = now.wYear;
  moment.month = now.wMonth;
  moment.day = now.wDay;
  moment.hour = now.wHour;
  moment.minute = now.wMinute;
  moment.second = now.wSecond;
  return moment;
}

std::string DateTimeStamp(const LocalMoment& moment, const char* datePicture, const char* timePicture) {
  SYSTEMTIME fields = {};
  fields.wYear = static_cast<WORD>(moment.year);
  fields.wMonth = static_cast<WORD>(moment.month);
  fields.wDay = static_cast<WORD>(moment.day);
  fields.wHour = static_cast<WORD>(moment.hour);
  fields.wMinute = static_cast<WORD>(moment.minute);
  fields.wSecond = static_cast<WORD>(moment.second);
  char date[kStampBufferSize] = "";
  char time[kStampBufferSize] = "";
  // A moment outside the calendar stamps nothing rather than half a stamp.
  if (GetDateFormatA(0, 0, &fields, datePicture, date, kStampBufferSize) == 0 ||
      GetTimeFormatA(0, 0, &fields, timePicture, time, kStampBufferSize) == 0) {
    return std::string();
  }
  // The time part follows the date part directly, with nothing added between them; any space must
  // come from the pictures.
  return std::string(date) + time;
}

// The tick count runs from system start and ignores changes to the wall clock, so deadlines
// measured with it survive clock adjustments.
unsigned long long SteadyMilliseconds() { return GetTickCount64(); }

void PauseMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }
