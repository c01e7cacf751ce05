#include "app/chatdock.h"

#include "app/customer_list_window.h"
#include "app/profile_window.h"
#include "app/quick_input_window.h"
#include "platform/app_dir.h"
#include "platform/date_time.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/hash.h"
#include "platform/program.h"
#include "platform/team_address.h"
#include "platform/text_convert.h"
#include "platform/windows_query.h"
#include "store/profile_store.h"

namespace {

constexpr unsigned kLastRetryMs = 2000;
constexpr unsigned kBackupPeriodMs = 4 * 60 * 60 * 1000;
constexpr int kBackupsKept = 20;

// Edits still waiting for the database get a last chance; what the database would not take is
// written down for the user, who is told so once.
// The log of the store is folded back into the database, so it is one file again between runs.
void EndProgram() {
  const std::string record = ResourceDir() + "\\未保存的修改.txt";
  const int recorded = FinishPendingEdits(kLastRetryMs, record);
  if (recorded > 0) {
    ShowMessage("有 " + std::to_string(recorded) + " 项修改未能存入数据库，已记在 " + record + " 中。");
  } else if (recorded < 0) {
    ShowMessage("有 " + std::to_string(-recorded) + " 项修改未能存入数据库，也未能记在 " + record + " 中。");
  }
  CloseStore();
  ReleaseHashService();
  EndProgramNow(0);
}

// A copy of the store under 资源\备份, named by the minute it was made; the newest are kept.
void BackUpProfiles() {
  BackUpStore(ResourceDir() + "\\备份", DateTimeStamp(LocalNow(), "yyyyMMdd-", "HHmm"), kBackupsKept);
}

// A team's profiles on a PostgreSQL server: when the file exists, its first line is the
// connection string (Notepad's UTF-8 with its mark, or code page 936). A file that cannot be read
// names no server, which the store refuses: never the program's own file instead.
bool TeamServerOfFile(const std::string& path, std::string* connection) {
  if (KindOfPath(path) != PathKind::kFile) return false;
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return true;
  bool utf8 = false;
  const std::string line = FirstLineOfServerFile(bytes, &utf8);
  *connection = utf8 ? Utf8ToGbk(line) : line;
  return true;
}

// Before any chat, both windows open side by side at the right edge of the primary work area.
StartPlaces StartingPlaces() {
  const WindowBox work = WorkAreaOf(nullptr);
  return PlaceAtStart(DockRect{work.left, work.top, work.left + work.width, work.top + work.height},
                      ProfileWindowSize(), QuickInputWindowSize());
}

// What a reply's placeholders are filled with: the contact on show (none while no key is shown)
// and the moment of the delivery.
ReplyValues ReplyValuesOf(HWND profileWindow) {
  ReplyValues values;
  if (!ProfileBoxText(profileWindow, ProfileBox::Md5).empty()) {
    values.remark = ProfileBoxText(profileWindow, ProfileBox::Remark);
    values.name = ProfileBoxText(profileWindow, ProfileBox::Name);
    values.mobile = ProfileBoxText(profileWindow, ProfileBox::Mobile);
  }
  const LocalMoment now = LocalNow();
  values.year = now.year;
  values.month = now.month;
  values.day = now.day;
  values.hour = now.hour;
  values.minute = now.minute;
  return values;
}

// The creation handler of the ProfileWindow: the store, then the QuickInputWindow, non-modal and
// without owner. A store that cannot be opened has shown its message by then; start-up goes on.
void OnProfileWindowCreated(HWND profileWindow) {
  std::string teamServer;
  if (TeamServerOfFile(ResourceDir() + "\\团队数据库.txt", &teamServer)) {
    OpenTeamStore(teamServer);
  } else if (OpenStore(ResourceDir() + "\\用户画像.mdb", StoreCommits::kLogged)) {
    // Open all day, with a commit on every keystroke: commits go through a write-ahead log.
    BackUpProfiles();
    RepeatOnThisThread(kBackupPeriodMs, BackUpProfiles);
  }
  QuickInputLinks links;
  links.appDir = AppDir();
  links.dockTo = profileWindow;
  links.chatWindow = [profileWindow]() -> WindowHandle {
    const ChatTracking* tracking = ProfileTracking(profileWindow);
    return tracking ? tracking->chatWindow : nullptr;
  };
  links.captureStrip = [profileWindow]() -> DockRect {
    const ChatTracking* tracking = ProfileTracking(profileWindow);
    return tracking ? tracking->scene.strip : DockRect();
  };
  links.replyValues = [profileWindow] { return ReplyValuesOf(profileWindow); };
  links.onDestroyed = EndProgram;
  links.start = StartingPlaces().quick;
  CreateQuickInputWindow(links);
}

// "客户列表": a double-clicked row's profile goes into the ProfileWindow as if its chat were under
// the pointer.
void OnCustomerList(HWND profileWindow) {
  CustomerListLinks links;
  links.onOpenProfile = [profileWindow](const std::string& key) { ShowProfileOf(profileWindow, key); };
  ShowCustomerListWindow(links);
}

}  // namespace

int RunChatDock() {
  StartProgramServices();
  SetCurrentFolder(AppDir());
  ProfileWindowLinks links;
  links.onCreated = OnProfileWindowCreated;
  links.onDestroyed = EndProgram;
  links.start = StartingPlaces().profile;
  links.onCustomerList = OnCustomerList;
  if (!CreateProfileWindow(links)) return 1;
  return RunMessageLoop();
}
