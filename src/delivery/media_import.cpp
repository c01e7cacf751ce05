#include "delivery/media_import.h"

#include "common/app_dir.h"
#include "common/program_state.h"
#include "delivery/media_rules.h"
#include "delivery/media_title_window.h"
#include "platform/dialogs.h"

void ImportMedia() {
  g_state.pendingMediaPath = ChooseFile(g_state.profileWindow, std::string(), kChooseFileTitle, kMediaFilter);
  if (g_state.pendingMediaPath.empty()) return;
  RunMediaTitleWindow(g_state.quickInputWindow, AppDir());
}
