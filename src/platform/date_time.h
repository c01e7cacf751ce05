#pragma once
// Local date and time, and the stamps the program writes with them.
#include <string>

struct LocalMoment {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;
};

LocalMoment LocalNow();

// The date of `moment` formatted by the system with `datePicture`, followed by its time formatted
// with `timePicture` (the user's default locale, no flags; characters that are no format codes
// are copied). A moment the system cannot format (outside the calendar) gives no stamp at all.
std::string DateTimeStamp(const LocalMoment& moment, const char* datePicture, const char* timePicture);

// Milliseconds of a steady clock (for deadlines), and a pause of the calling thread.
unsigned long long SteadyMilliseconds();
void PauseMilliseconds(unsigned milliseconds);
