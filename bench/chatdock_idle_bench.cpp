// ChatDock.exe as it runs all day, seen from outside: its own CPU time (GetProcessTimes) while the
// pointer rests on a WeChat stand-in's chat and while it rests on the desktop, as a share of one
// core; and its working set with 10,000 library entries and 10,000 profiles.
//
// Each CPU figure is taken over kWindowSeconds instead of a whole minute, to keep the benchmark
// short: a share of one core is the same figure over any length of time, only noisier when short.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "app/profile_controls.h"
#include "app/quick_input_window.h"
#include "platform/database.h"
#include "store/profile_store.h"
#include "support/bench_fixtures.h"
#include "support/bench_report.h"
#include "support/desktop.h"
#include "support/files.h"
#include "support/program_folder.h"
#include "support/standin_control.h"

namespace {

constexpr int kEntries = 10000;
constexpr int kProfiles = 10000;
constexpr double kWindowSeconds = 15;

// Under Wine, GetProcessTimes of another process answers zeros. The Unix process that runs it is
// found through the root folder the prefix shows as Z: (its command line names the program's own
// folder), and its CPU time read from /proc/<pid>/stat: user and system clock ticks, 100 a second.
std::string UnixStatPath(const std::string& commandLineMark) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  std::string stat;
  do {
    const std::string name = found.cFileName;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string commandLine = support::ReadWholeFile("Z:\\proc\\" + name + "\\cmdline");
    for (char& c : commandLine) c = c == '\0' ? ' ' : c;
    if (commandLine.find(commandLineMark) != std::string::npos) stat = "Z:\\proc\\" + name + "\\stat";
  } while (stat.empty() && FindNextFileA(search, &found));
  FindClose(search);
  return stat;
}

double UnixCpuMicros(const std::string& statPath) {
  const std::string stat = support::ReadWholeFile(statPath);
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return 0;
  // After the name: state, then fields 4 to 13, then utime and stime.
  unsigned long long field[13] = {};
  char state = 0;
  if (std::sscanf(stat.c_str() + end + 1, " %c %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu %llu", &state,
                  &field[0], &field[1], &field[2], &field[3], &field[4], &field[5], &field[6], &field[7], &field[8],
                  &field[9], &field[10], &field[11]) != 13) {
    return 0;
  }
  return static_cast<double>(field[10] + field[11]) * 10000.0;
}

// ChatDock's CPU time over the window, as a percentage of one core: GetProcessTimes where it
// answers, else the Unix process's own count.
double CpuShare(HANDLE process, const std::string& statPath, bool* fromUnix) {
  const double timesStart = support::ProcessCpuMicros(process);
  const double unixStart = UnixCpuMicros(statPath);
  const double wallStart = support::WallMicros();
  Sleep(static_cast<DWORD>(kWindowSeconds * 1000));
  const double wall = support::WallMicros() - wallStart;
  const double times = support::ProcessCpuMicros(process) - timesStart;
  *fromUnix = times <= 0 && !statPath.empty();
  return 100.0 * (*fromUnix ? UnixCpuMicros(statPath) - unixStart : times) / wall;
}

double WorkingSetMb(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return -1;
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace

int main() {
  support::ProgramFolder folder;
  if (!folder.ok() || !support::FillLibrary(folder.resourceDir(), kEntries) || !OpenStore(folder.databasePath()) ||
      !support::FillOpenStore(0, kProfiles)) {
    std::printf("could not make the program folder with its library and profiles\n");
    return 1;
  }
  CloseStore();
  support::TempFolder programs("chatdock-idle-bench");
  // Below where ChatDock's two windows open at the right edge, so they leave its capture strip free.
  const standin::Options options = standin::WeChatAt(340, 830, 0xE0C090);
  standin::Process chat;
  if (programs.path().empty() || !chat.Start(programs.path(), options)) {
    std::printf("could not start the WeChat stand-in\n");
    return 1;
  }

  support::Process chatDock;
  if (!chatDock.Start(folder.exePath())) {
    std::printf("could not start ChatDock.exe\n");
    return 1;
  }
  const HWND profile = support::WaitForTopLevelWindow(chatDock.id(), "用户画像", 60000);
  const HWND quick = support::WaitForTopLevelWindow(chatDock.id(), "快捷输入", 60000);
  const HWND mainList = support::FindControl(quick, QuickInputControlId(QuickControl::MainList));
  const HWND keyBox = support::FindControl(profile, ProfileBoxControlId(ProfileBox::Md5));
  support::RemoteList rows(mainList, chatDock.id());
  if (!profile || !quick || !support::WaitUntil([&] { return rows.Count() == kEntries; }, 120000)) {
    std::printf("ChatDock did not show its windows and its %d library entries\n", kEntries);
    return 1;
  }
  POINT onChat = {100, 90};
  ClientToScreen(chat.window(), &onChat);
  support::MovePointer(onChat.x, onChat.y);
  if (!support::WaitUntil([&] { return support::ReadText(keyBox).size() == 32; }, 20000)) {
    std::printf("ChatDock did not identify the stand-in's contact\n");
    return 1;
  }
  const std::string mark = folder.path().substr(folder.path().find_last_of('\\') + 1);
  const std::string statPath = UnixStatPath(mark);
  bool fromUnix = false;
  const double onChatShare = CpuShare(chatDock.handle(), statPath, &fromUnix);
  // The desktop: the lower left corner, where no window lies.
  support::MovePointer(5, GetSystemMetrics(SM_CYSCREEN) - 5);
  Sleep(500);
  const double onDesktopShare = CpuShare(chatDock.handle(), statPath, &fromUnix);
  const double workingSet = WorkingSetMb(chatDock.handle());

  // For comparison: ChatDock with an empty library and store, after as long a rest on the chat
  // (the full one is closed first, so the two never share the pointer).
  PostMessageA(profile, WM_CLOSE, 0, 0);
  chatDock.WaitForExit(20000);
  support::ProgramFolder emptyFolder;
  support::Process emptyDock;
  double emptyWorkingSet = -1;
  if (emptyFolder.ok() && emptyDock.Start(emptyFolder.exePath())) {
    const HWND emptyProfile = support::WaitForTopLevelWindow(emptyDock.id(), "用户画像", 60000);
    const HWND emptyKey = support::FindControl(emptyProfile, ProfileBoxControlId(ProfileBox::Md5));
    support::MovePointer(onChat.x, onChat.y);
    if (support::WaitUntil([&] { return support::ReadText(emptyKey).size() == 32; }, 20000)) {
      Sleep(static_cast<DWORD>(kWindowSeconds * 1000));
      emptyWorkingSet = WorkingSetMb(emptyDock.handle());
    }
    PostMessageA(emptyProfile, WM_CLOSE, 0, 0);
    emptyDock.WaitForExit(20000);
  }
  DWORD standinId = 0;
  GetWindowThreadProcessId(chat.window(), &standinId);
  HANDLE standin = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, standinId);
  const double bareWindow = standin ? WorkingSetMb(standin) : -1;
  if (standin) CloseHandle(standin);

  std::printf("ChatDock.exe with %d library entries and %d profiles; CPU over %.0f s each (a share of one core\n",
              kEntries, kProfiles, kWindowSeconds);
  std::printf("is the same over 60 s, measured here over %.0f s to keep the benchmark short)\n", kWindowSeconds);
  std::printf("  pointer resting on the WeChat stand-in's chat   %6.2f %% of one core\n", onChatShare);
  std::printf("  pointer resting on the desktop                  %6.2f %% of one core\n", onDesktopShare);
  std::printf("  (CPU read from %s)\n", fromUnix ? "the Unix process's /proc/<pid>/stat, as GetProcessTimes of another "
                                                   "process answers zeros under Wine"
                                                 : "GetProcessTimes");
  std::printf("  working set                                      %6.1f MB\n", workingSet);
  std::printf("    the same program, empty library and store,\n      after as many ticks on the chat               %6.1f MB\n", emptyWorkingSet);
  std::printf("    the stand-in messenger, a bare window          %6.1f MB\n", bareWindow);
  support::ReportTarget("ChatDock CPU, pointer on a WeChat chat (15 s for 60 s)", onChatShare, "<=", 3, " %");
  support::ReportTarget("ChatDock CPU, pointer on the desktop (15 s for 60 s)", onDesktopShare, "<=", 0.5, " %");
  support::ReportTarget("ChatDock working set, 10,000 entries and profiles", workingSet, "<=", 40, " MB");
  return 0;
}
