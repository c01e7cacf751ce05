#pragma once
// Inside the customer list window: the state behind its handle, shared by its two source files
// (the window's events, and its controls with the list's cells).
#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/customer_list_window.h"
#include "platform/scoped.h"
#include "store/customer_rows.h"

struct CustomerListState {
  HWND window = nullptr;
  HWND searchBox = nullptr;
  HWND status = nullptr;
  HWND exportButton = nullptr;
  HWND list = nullptr;
  HWND progress = nullptr;
  ScopedFont font;
  CustomerListLinks links;
  // Every profile as the store held it at the last reading, and which of them the list shows.
  std::vector<CustomerRow> rows;
  std::vector<std::size_t> shown;
  bool rowsRead = false;  // false when the store could not be read
  // The search under way over `rows`; `searching` until its last slice has run.
  CustomerSearch search;
  bool searching = false;
  bool exporting = false;
  HWND lastFocus = nullptr;
  // The double-clicked item whose profile opens on the next turn of the message loop.
  int itemToOpen = -1;
  // The key of the row to select again once the running search is shown.
  std::string keepSelected;

  const CustomerRow* ShownRow(int item) const;
};

// Builds every control; false when one could not be made. `keyProc` subclasses the search box and
// the list, for the keys of the window.
bool BuildCustomerListControls(CustomerListState& state, SUBCLASSPROC keyProc);

// Fills a cell the list asks for (LVN_GETDISPINFO).
void FillCustomerCell(const CustomerListState& state, NMLVDISPINFOA& info);
