#include "e2e/driver.h"

#include "app/profile_controls.h"

namespace e2e {

HWND ChatDockRun::WaitForProfileWindow(DWORD timeoutMs) {
  profileWindow_ = WaitForTopLevelWindow(process_.id(), "用户画像", timeoutMs);
  return profileWindow_;
}

HWND ChatDockRun::Box(ProfileBox box) const { return FindControl(profileWindow_, ProfileBoxControlId(box)); }

}  // namespace e2e
