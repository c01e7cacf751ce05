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

// The save-file dialog (GetSaveFileNameA), owned by `owner`, titled `title`, starting in
// `initialDirectory` with `defaultName` in its name box; `defaultExtension` (no dot) is added to a
// name typed without one. It asks before replacing an existing file and leaves the testing of the
// folder to the caller, who reports what went wrong. The process's current directory is kept. The
// chosen path, or an empty text when the user cancelled or the dialog failed.
std::string ChooseSaveFile(WindowHandle owner, const std::string& initialDirectory, const std::string& defaultName,
                           const std::string& title, const std::string& filter, const std::string& defaultExtension);

// The user's documents folder (CSIDL_PERSONAL); empty when the system knows none.
std::string UserDocumentsFolder();
