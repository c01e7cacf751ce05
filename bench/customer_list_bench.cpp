// The customer list and its export, over SQLite databases in a temporary folder: reading 10,000
// profiles into the list, filtering them (the rule alone and through the window, from the typed
// text to the list showing the result), and exporting 100,000 profiles to a table file. Each
// figure is printed beside its target.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/customer_list_window.h"
#include "platform/database.h"
#include "platform/message_pump.h"
#include "store/customer_rows.h"
#include "store/profile_export.h"
#include "store/profile_store.h"
#include "store/statements.h"
#include "support/files.h"
#include "support/wait.h"

namespace {

constexpr int kListProfiles = 10000;
constexpr int kExportProfiles = 100000;
constexpr double kFilterTargetMs = 100;
constexpr double kExportTargetMs = 3000;

double Millis() { return support::Now() * 1000.0; }

double MedianMillis(int samples, const std::function<void()>& step) {
  std::vector<double> times;
  for (int i = 0; i < samples; ++i) {
    const double start = Millis();
    step();
    times.push_back(Millis() - start);
  }
  std::nth_element(times.begin(), times.begin() + samples / 2, times.end());
  return times[samples / 2];
}

// A log of a few dated notes, as agents keep them.
std::string LogOf(int i) {
  std::string log;
  for (int note = 0; note < 4; ++note) {
    log += "客户询问" + std::to_string(i % 97) + "号商品的发货时间和退换货规则，已答复，备注订单" +
           std::to_string(i * 4 + note) + "\r\n2026-" + std::to_string(note + 1) + "-" + std::to_string(i % 28 + 1) +
           "/0" + std::to_string(note + 1) + ":30\r\n";
  }
  return log;
}

// A new database at `path` with `count` profiles, written in one transaction; the store is left open on it.
bool MakeStore(const std::string& path, int count) {
  if (!CreateProfileDatabase(path) || !OpenStore(path)) return false;
  DbExecute("begin");
  for (int i = 0; i < count; ++i) {
    const std::string values[] = {"contact-" + std::to_string(i), (i % 5 ? "老客户" : "=VIP") + std::to_string(i),
                                  "张三" + std::to_string(i), "138" + std::to_string(10000000 + i * 37), LogOf(i)};
    std::string insert = "insert into 用户画像 (绝对识别值, 备注, 姓名, 手机, 记录) values (";
    for (int v = 0; v < 5; ++v) insert += (v ? ", '" : "'") + QuoteSqlValue(values[v]) + "'";
    if (!DbExecute(insert + ")")) return false;
  }
  return DbExecute("commit");
}

const char* Verdict(double value, double target) { return value <= target ? "yes" : "NO"; }

}  // namespace

int main() {
  support::TempFolder folder("customer-bench");
  const std::string listPath = folder / "list.db";
  if (!MakeStore(listPath, kListProfiles)) {
    std::fprintf(stderr, "cannot make the list database\n");
    return 1;
  }

  std::vector<CustomerRow> rows;
  const double readMs = MedianMillis(5, [&] {
    rows.clear();
    ForEachProfile([&](const StoredProfile& p) {
      rows.push_back(MakeCustomerRow(p.key, p.fields[0], p.fields[1], p.fields[2], p.fields[3]));
      return true;
    });
  });
  struct Fragment {
    const char* what;
    const char* typed;
  };
  const Fragment fragments[] = {
      {"mobile fragment \"0037\"", "0037"},
      {"note fragment (Chinese and digits)", "订单4000"},
      {"nothing matches (every text read whole)", "没有这个客户"},
  };
  std::printf("customer list of %d profiles (logs of %u bytes)\n", kListProfiles,
              static_cast<unsigned>(LogOf(1).size()));
  std::printf("  reading every profile into the list       %8.1f ms\n", readMs);
  std::printf("  filter, the rule alone (median of 20)      target <= %.0f ms\n", kFilterTargetMs);
  for (const Fragment& fragment : fragments) {
    std::size_t found = 0;
    const double ms = MedianMillis(20, [&] { found = FilterCustomerRows(rows, fragment.typed).size(); });
    std::printf("    %-42s %8.2f ms  %5u rows  %s\n", fragment.what, ms, static_cast<unsigned>(found),
                Verdict(ms, kFilterTargetMs));
  }

  // Through the window: from the text in the search box to the list showing the result, painted.
  // Under Wine most of this is the list view's own work (a new row count alone takes 10 to 40 ms).
  HWND window = ShowCustomerListWindow(CustomerListLinks());
  HWND box = GetDlgItem(window, kCustomerSearchBoxId);
  HWND list = GetDlgItem(window, kCustomerListViewId);
  std::printf("  filter through the window (median of 10)   target <= %.0f ms\n", kFilterTargetMs);
  for (const Fragment& fragment : fragments) {
    int shown = 0;
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
      SetWindowTextA(box, "");
      support::WaitUntil([&] { return CustomerSearchSettled(window); });
      const double start = Millis();
      SetWindowTextA(box, fragment.typed);
      support::WaitUntil([&] { return CustomerSearchSettled(window); });
      UpdateWindow(list);  // the rows painted
      times.push_back(Millis() - start);
      shown = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    }
    std::nth_element(times.begin(), times.begin() + 5, times.end());
    const double ms = times[5];
    std::printf("    %-42s %8.2f ms  %5d rows  %s\n", fragment.what, ms, shown, Verdict(ms, kFilterTargetMs));
  }
  DestroyWindow(window);
  PumpMessagesOnce();
  CloseStore();

  const std::string exportPath = folder / "export.db";
  const double fillStart = Millis();
  if (!MakeStore(exportPath, kExportProfiles)) {
    std::fprintf(stderr, "cannot make the export database\n");
    return 1;
  }
  const double fillSeconds = (Millis() - fillStart) / 1000;
  // The store's reading alone, side by side with the whole export: what the table writing adds.
  std::size_t readCount = 0;
  const double readAllMs = MedianMillis(3, [&] {
    readCount = 0;
    ForEachProfile([&](const StoredProfile&) { return ++readCount > 0; });
  });
  const std::string table = folder / "用户画像.csv";
  ExportResult result = ExportResult::kDone;
  const double exportMs = MedianMillis(3, [&] { result = ExportProfiles(table); });
  WIN32_FILE_ATTRIBUTE_DATA attributes = {};
  GetFileAttributesExA(table.c_str(), GetFileExInfoStandard, &attributes);
  std::printf("export of %d profiles (database filled in %.1f s)\n", kExportProfiles, fillSeconds);
  std::printf("  reading them from the store alone (median of 3) %8.1f ms\n", readAllMs);
  std::printf("  table of %.1f MB written (median of 3)     %8.1f ms  target <= %.0f ms  %s%s\n",
              attributes.nFileSizeLow / 1048576.0, exportMs, kExportTargetMs, Verdict(exportMs, kExportTargetMs),
              result == ExportResult::kDone ? "" : "  (the export FAILED)");
  std::printf("  export / reading alone                     %8.2f\n", exportMs / readAllMs);
  CloseStore();
  return 0;
}
