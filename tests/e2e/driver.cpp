#include "e2e/driver.h"

#include "app/profile_controls.h"
#include "store/profile_store.h"

namespace e2e {

ProgramFolder::ProgramFolder(bool withDatabase) {
  if (folder_.path().empty()) return;
  ok_ = CopyFileA((TestProgramDir() + "\\ChatDock.exe").c_str(), exePath().c_str(), TRUE) &&
        CreateDirectoryA(resourceDir().c_str(), nullptr) && CreateDirectoryA(textDir().c_str(), nullptr) &&
        CreateDirectoryA(pictureDir().c_str(), nullptr) && CreateDirectoryA(videoDir().c_str(), nullptr) &&
        (!withDatabase || CreateProfileDatabase(databasePath()));
}

HWND ChatDockRun::WaitForProfileWindow(DWORD timeoutMs) {
  profileWindow_ = WaitForTopLevelWindow(process_.id(), "用户画像", timeoutMs);
  return profileWindow_;
}

HWND ChatDockRun::Box(ProfileBox box) const { return FindControl(profileWindow_, ProfileBoxControlId(box)); }

}  // namespace e2e
