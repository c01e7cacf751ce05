#pragma once
// The customer list ("客户列表"): every stored profile in one list, kept current with what the
// store writes, a search box that narrows it as the user types (remark, name, mobile and notes), 导出表格 to write all profiles to a table
// file, and 进度条1 showing how far an export has got. A double-click on a row hands the row's
// key to the program, which shows that profile in the ProfileWindow.
#include <windows.h>

#include <functional>
#include <string>

// Control ids, for tests and the end-to-end driver.
enum CustomerListControlId : int {
  kCustomerSearchLabelId = 301,
  kCustomerSearchBoxId,
  kCustomerStatusLabelId,
  kCustomerExportButtonId,  // 按钮13 "导出表格"
  kCustomerListViewId,
  kCustomerProgressBarId,   // 进度条1
};

// Columns of the list.
enum CustomerColumn { kColumnRemark, kColumnName, kColumnMobile, kColumnLastNote, kColumnNoteDate, kColumnKey };

struct CustomerListLinks {
  // Runs on a double-click (or Enter) on a row, with the row's key.
  std::function<void(const std::string& key)> onOpenProfile;
};

// Shows the window, reading every profile from the store; when it is open already, brings it to
// the front and reads the profiles again. While it is open it follows the store's writes. Null
// when it could not be made.
HWND ShowCustomerListWindow(const CustomerListLinks& links);

// Whether the search for the box's text has run over every row and the list shows its result.
bool CustomerSearchSettled(HWND window);

// Exports every profile to `path` as 导出表格 does once the user has named the file: progress on
// 进度条1, a message when it fails. True when the file was written.
bool ExportCustomerTable(HWND window, const std::string& path);
