#pragma once
// Driver additions for the tracking tests: the profile rows as the database holds them, the
// ProfileWindow's place and topmost state, and a witness that ChatDock's timer has ticked.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// One row of the profile table; NULL reads as empty text. Texts in code page 936.
struct ProfileRow {
  std::string key;
  std::string remark;
  std::string name;
  std::string mobile;
  std::string log;
};

// Every row, in insertion order, read through a read-only connection of its own that waits
// while ChatDock writes. False when the database cannot be read.
bool ReadProfileRows(const std::string& databasePath, std::vector<ProfileRow>* rows);
// The rows (empty when unreadable) and, by key, one of them (null when there is none).
std::vector<ProfileRow> ProfileRows(const std::string& databasePath);
const ProfileRow* FindRow(const std::vector<ProfileRow>& rows, const std::string& key);
// Adds a row before ChatDock runs (a contact seen on an earlier day).
bool InsertProfileRow(const std::string& databasePath, const ProfileRow& row);

// Moves the pointer to a client point of the window and waits until the system has it there.
bool PointAt(HWND window, int x, int y);

RECT WindowRectOf(HWND window);  // all zero for a window that is gone
bool IsTopmost(HWND window);

// Waits for `witnesses` ends of ChatDock's tracking ticks after this call: each tick ends by
// docking, which undoes a change the driver makes (before any messenger is recognised a tick
// switches topmost off, afterwards it moves the window back to the chat window's edge). A tick
// under way during the call may be the first witness, so 2 ensure one whole tick ran after it.
bool WaitForTicks(HWND profileWindow, int witnesses = 2, DWORD timeoutMs = 10000);

}  // namespace e2e
