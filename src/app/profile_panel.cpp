#include "app/profile_panel.h"

const char kLogDatePicture[] = "yyyy-M-d/";
const char kLogTimePicture[] = "HH:mm\r\n";

std::string LogEntry(const std::string& note, const LocalMoment& moment) {
  return note + "\r\n" + DateTimeStamp(moment, kLogDatePicture, kLogTimePicture);
}

void StoreEdit(const std::string& key, ProfileField field, const std::string& text) {
  // An edit the database cannot take now waits in the store, which writes it with the next
  // edit or tick; one it refuses for good leaves the text in the box only.
  UpdateField(key, field, text);
}
