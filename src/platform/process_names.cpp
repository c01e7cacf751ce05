// The executable name of a window's process. A process snapshot lists every process of the
// system, far too much work for each tick of the tracking cycle, while the process under the
// pointer rarely changes: the name is remembered per process, by its id together with its
// creation time, so an id the system has handed to a new process is not mistaken for the old one.
#include "platform/windows_query.h"

#include <windows.h>
#include <tlhelp32.h>

#include <atomic>
#include <map>
#include <mutex>
#include <utility>

#include "platform/scoped.h"

namespace {

using ProcessIdentity = std::pair<DWORD, unsigned long long>;  // id, creation time

// More processes than a desktop shows in a day; past it the memory starts over.
constexpr std::size_t kRememberedProcesses = 512;

std::mutex g_namesLock;
std::map<ProcessIdentity, std::string> g_names;
std::atomic<unsigned> g_snapshots{0};

// Zero when the process cannot be asked (then its name is never remembered).
unsigned long long CreationTimeOf(DWORD processId) {
  ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return 0;
  FILETIME creation, exit, kernel, user;
  if (!GetProcessTimes(process.get(), &creation, &exit, &kernel, &user)) return 0;
  return (static_cast<unsigned long long>(creation.dwHighDateTime) << 32) | creation.dwLowDateTime;
}

// The name from a fresh snapshot of all processes; empty when no entry matches.
std::string ExeNameFromSnapshot(DWORD processId) {
  ++g_snapshots;
  ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::string();
  PROCESSENTRY32 entry;
  ZeroMemory(&entry, sizeof entry);
  static_assert(sizeof(PROCESSENTRY32) == 296, "the ANSI process entry of a 32-bit build");
  entry.dwSize = sizeof entry;
  // Process32Next on a fresh snapshot starts at its first entry.
  while (Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == processId) {
      entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
      const std::string path = entry.szExeFile;
      const std::size_t slash = path.find_last_of("\\/");
      return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    entry.dwSize = sizeof entry;
  }
  return std::string();
}

}  // namespace

std::string ProcessExeName(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId == 0) return std::string();
  const unsigned long long created = CreationTimeOf(processId);
  if (created == 0) return ExeNameFromSnapshot(processId);
  const ProcessIdentity identity(processId, created);
  std::lock_guard<std::mutex> lock(g_namesLock);
  const auto known = g_names.find(identity);
  if (known != g_names.end()) return known->second;
  std::string name = ExeNameFromSnapshot(processId);
  // A process that is gone by the time of the snapshot has no name to remember.
  if (name.empty()) return name;
  if (g_names.size() >= kRememberedProcesses) g_names.clear();
  g_names.emplace(identity, name);
  return name;
}

unsigned ProcessSnapshotsTaken() { return g_snapshots.load(); }
