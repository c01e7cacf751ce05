#pragma once
// The system's common dialogs.
#include <string>

#include "platform/window_handle.h"

// The open-file dialog (GetOpenFileNameA): one file, owned by `owner`, starting in
// `initialDirectory` (the system's choice when empty), titled `title`, with `filter` given as
// parts separated by "|" (description|patterns|...). The process's current directory is the same
// afterwards as before, whatever the user did. The chosen file's full path, or an empty text when
// the user cancelled or the dialog failed (a path longer than 512 bytes, for instance).
std::string ChooseFile(WindowHandle owner, const std::string& initialDirectory, const std::string& title, const std::string& filter);
