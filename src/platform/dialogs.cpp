#include "platform/dialogs.h"

#include <windows.h>
#include <commdlg.h>

#include "platform/dialog_filter.h"

namespace {

constexpr DWORD kFileBufferBytes = 512;
// The record as the pre-Windows 2000 dialog knows it: no places bar fields.
constexpr DWORD kOpenFileRecordSize = 76;

}  // namespace

std::string ChooseFile(HWND owner, const std::string& initialDirectory, const std::string& title, const std::string& filter) {
  std::string savedDirectory(GetCurrentDirectoryA(0, nullptr), '\0');
  if (!savedDirectory.empty()) {
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(savedDirectory.size()), &savedDirectory[0]);
    savedDirectory.resize(length < savedDirectory.size() ? length : 0);
  }

  const std::string filterBytes = DialogFilterBytes(filter);
  std::string file(kFileBufferBytes + 1, '\0');
  std::string fileTitle(kFileBufferBytes, ' ');
  fileTitle.push_back('\0');

  OPENFILENAMEA record = {};
  static_assert(sizeof record >= kOpenFileRecordSize, "the record holds the old layout");
  record.lStructSize = kOpenFileRecordSize;
  record.hwndOwner = owner;
  record.hInstance = nullptr;
  record.lpstrFilter = filterBytes.c_str();
  // No custom filter. Null rather than an empty text: Wine's dialog reads past an empty custom
  // filter and may then show no file types at all.
  record.lpstrCustomFilter = nullptr;
  record.nMaxCustFilter = 0;
  record.nFilterIndex = 1;
  record.lpstrFile = &file[0];
  record.nMaxFile = kFileBufferBytes;
  record.lpstrFileTitle = &fileTitle[0];
  record.nMaxFileTitle = kFileBufferBytes;
  record.lpstrInitialDir = initialDirectory.empty() ? nullptr : initialDirectory.c_str();
  record.lpstrTitle = title.c_str();
  record.Flags = 0;  // one file; the dialog may move the current directory, put back below

  const BOOL chosen = GetOpenFileNameA(&record);
  if (!savedDirectory.empty()) SetCurrentDirectoryA(savedDirectory.c_str());
  if (!chosen) return std::string();
  return file.substr(0, file.find('\0'));
}
