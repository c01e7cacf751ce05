/*
 * Builds the program folder inside a temporary folder, leaving ok() false when any step fails.
 */
#include "support/program_folder.h"

#include <windows.h>

#include "store/profile_store.h"

namespace support {

ProgramFolder::ProgramFolder(bool withDatabase) {
  if (folder_.path().empty()) return;
  // The steps short-circuit in order; CopyFileA fails rather than overwrite an existing copy.
  ok_ = CopyFileA((TestProgramDir() + "\\ChatDock.exe").c_str(), exePath().c_str(), TRUE) &&
        CreateDirectoryA(resourceDir().c_str(), nullptr) && CreateDirectoryA(textDir().c_str(), nullptr) &&
        CreateDirectoryA(pictureDir().c_str(), nullptr) && CreateDirectoryA(videoDir().c_str(), nullptr) &&
        (!withDatabase || CreateProfileDatabase(databasePath()));
}

}  // namespace support
