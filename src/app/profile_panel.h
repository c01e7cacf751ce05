#pragma once
// The profile panel: the editing side of the ProfileWindow. Every edit of a profile box is stored
// at once under the key of the contact on show; Enter in the note box appends a dated entry to
// the log, which is stored whole.
#include <string>

#include "platform/date_time.h"
#include "store/profile_store.h"

// The pictures of a log entry's stamp: "2026-3-6/" then "14:05\r\n" (24-hour clock).
extern const char kLogDatePicture[];
extern const char kLogTimePicture[];

// The entry Enter appends to the log: the note, a line break, then the stamp of `moment`.
std::string LogEntry(const std::string& note, const LocalMoment& moment);

// Stores the user's edit of a field under `key`, whatever the key and the stored value are.
void StoreEdit(const std::string& key, ProfileField field, const std::string& text);
