/*
 * Chains the open-file dialog to the modal title window for one media import.
 */
#include "delivery/media_import.h"

#include "delivery/media_rules.h"
#include "delivery/media_title_window.h"
#include "platform/dialogs.h"

bool ImportMedia(WindowHandle dialogOwner, WindowHandle titleOwner, const std::string& appDir) {
  const std::string chosen = ChooseFile(dialogOwner, std::string(), kChooseFileTitle, kMediaFilter);
  // A cancelled dialog leaves nothing to title or copy.
  if (chosen.empty()) return false;
  return RunMediaTitleWindow(titleOwner, appDir, chosen);
}
