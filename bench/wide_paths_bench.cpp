// What keeping every entry's real (UTF-16) path costs, side by side in one run over 1,000 and
// 10,000 files: the listing through the wide directory search against the 8-bit one, and filling
// and emptying a library list whose rows carry their paths against rows of cells only. Samples of
// the two sides alternate, so a busy machine slows both alike.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/library_list_view.h"
#include "library/library_folders.h"
#include "library/library_listing.h"
#include "library/listing_rules.h"
#include "platform/files.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

constexpr int kSamples = 9;

double NowMs() { return support::Now() * 1000.0; }

double Median(std::vector<double> times) {
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// Median times of `before` and `after`, sampled in turns.
std::pair<double, double> SideBySide(const std::function<void()>& before, const std::function<void()>& after) {
  std::vector<double> beforeTimes;
  std::vector<double> afterTimes;
  for (int i = 0; i < kSamples; ++i) {
    for (int side = 0; side < 2; ++side) {
      const double start = NowMs();
      (side == 0 ? before : after)();
      (side == 0 ? beforeTimes : afterTimes).push_back(NowMs() - start);
    }
  }
  return {Median(beforeTimes), Median(afterTimes)};
}

void Print(int count, const char* what, std::pair<double, double> times) {
  std::printf("%-7d %-34s %12.1f %12.1f %7.2f\n", count, what, times.first, times.second, times.second / times.first);
}

// The 8-bit listing as it was: the three folders searched with the ANSI functions, paths sorted.
std::vector<LibraryEntry> ListLibraryEightBit(const std::string& resourceDir) {
  std::vector<LibraryEntry> entries;
  for (const LibraryFolder* folder : {&kVideoFolder, &kPictureFolder, &kTextFolder}) {
    const std::string base = LibraryFolderPath(resourceDir, *folder);
    std::vector<std::string> paths;
    for (const std::string& name : ListFolder(base, folder->pattern)) paths.push_back(base + name);
    for (const std::string& path : SortPathList(paths)) entries.push_back({"", "", KindOf(path), path});
  }
  return entries;
}

// Rows of cells only, as the list held them before the rows carried their paths.
void InsertCellRows(HWND list, const std::vector<LibraryEntry>& entries) {
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<char*>("");
    const int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    const std::string* cells[] = {&entry->serial, &entry->title, &entry->kind, &entry->path};
    for (int column = 0; column < 4; ++column) {
      item.iSubItem = column;
      item.pszText = const_cast<char*>(cells[column]->c_str());
      SendMessageA(list, LVM_SETITEMTEXTA, at, reinterpret_cast<LPARAM>(&item));
    }
  }
}

}  // namespace

int main() {
  support::TempFolder root("chatdock-wide-bench");
  const std::string resourceDir = root / "资源";
  support::MakeFolder(resourceDir);
  for (const LibraryFolder* folder : {&kTextFolder, &kPictureFolder, &kVideoFolder}) {
    support::MakeFolder(resourceDir + "\\" + folder->name);
  }
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 800, nullptr, nullptr, nullptr, nullptr);
  HWND list = CreateLibraryList(parent, 100, 0, 0, 380, 780, nullptr);

  std::printf("%-7s %-34s %12s %12s %7s\n", "files", "operation", "before ms", "after ms", "ratio");
  int made = 0;
  for (int count : {1000, 10000}) {
    const LibraryFolder* folders[] = {&kTextFolder, &kPictureFolder, &kVideoFolder};
    const char* const extensions[] = {".txt", ".png", ".mp4"};
    for (; made < count; ++made) {
      const int kind = made % 3;
      support::WriteWholeFile(resourceDir + "\\" + folders[kind]->name + "\\" + std::to_string(made) + "中文" +
                                  extensions[kind],
                              std::string());
    }
    Print(count, "listing the three folders", SideBySide([&] { ListLibraryEightBit(resourceDir); },
                                                         [&] { ListLibrary(resourceDir); }));
    const std::vector<LibraryEntry> entries = ListLibrary(resourceDir);
    Print(count, "filling and emptying the list",
          SideBySide(
              [&] {
                SendMessageA(list, WM_SETREDRAW, FALSE, 0);
                InsertCellRows(list, entries);
                SendMessageA(list, WM_SETREDRAW, TRUE, 0);
                SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
              },
              [&] {
                InsertRowsAtTop(list, entries);
                EmptyLibraryList(list);
              }));
  }
  ReleaseLibraryList(list);
  DestroyWindow(parent);
  return 0;
}
