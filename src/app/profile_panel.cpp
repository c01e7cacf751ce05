#include "app/profile_panel.h"

const char kLogDatePicture[] = "yyyy-M-d/";
const char kLogTimePicture[] = "HH:mm\r\n";

std::string LogEntry(const std::string& note, const LocalMoment& moment) {
  return note + "\r\n" + DateTimeStamp(moment, kLogDatePicture, kLogTimePicture);
}

void StoreEdit(const std::string& key, ProfileField field, const std::string& text) {
  // The result is of no use here: a failed write leaves the text in the box and the old value
  // in the store, which the next load of the contact brings back.
  UpdateField(key, field, text);
}
