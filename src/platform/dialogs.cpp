#include "platform/dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include "platform/dialog_filter.h"

namespace {

constexpr DWORD kFileBufferBytes = 512;
// The record as the pre-Windows 2000 dialog knows it: no places bar fields.
constexpr DWORD kOpenFileRecordSize = 76;

// The dialogs may move the current directory; it is put back when this goes.
class CurrentDirectoryKeeper {
 public:
  CurrentDirectoryKeeper() : saved_(GetCurrentDirectoryA(0, nullptr), '\0') {
    if (saved_.empty()) return;
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(saved_.size()), &saved_[0]);
    saved_.resize(length < saved_.size() ? length : 0);
  }
  ~CurrentDirectoryKeeper() {
    if (!saved_.empty()) SetCurrentDirectoryA(saved_.c_str());
  }
  CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
  CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

 private:
  std::string saved_;
};

// The buffers a file dialog record points at; they live as long as the dialog runs.
struct FileDialogBuffers {
  std::string filter;
  std::string file = std::string(kFileBufferBytes + 1, '\0');
  std::string fileTitle = std::string(kFileBufferBytes, ' ') + '\0';
};

OPENFILENAMEA FileDialogRecord(HWND owner, const std::string& initialDirectory, const std::string& title,
                               FileDialogBuffers& buffers) {
  OPENFILENAMEA record = {};
  static_assert(sizeof record >= kOpenFileRecordSize, "the record holds the old layout");
  record.lStructSize = kOpenFileRecordSize;
  record.hwndOwner = owner;
  record.hInstance = nullptr;
  record.lpstrFilter = buffers.filter.c_str();
  // No custom filter. Null rather than an empty text: Wine's dialog reads past an empty custom
  // filter and may then show no file types at all.
  record.lpstrCustomFilter = nullptr;
  record.nMaxCustFilter = 0;
  record.nFilterIndex = 1;
  record.lpstrFile = &buffers.file[0];
  record.nMaxFile = kFileBufferBytes;
  record.lpstrFileTitle = &buffers.fileTitle[0];
  record.nMaxFileTitle = kFileBufferBytes;
  record.lpstrInitialDir = initialDirectory.empty() ? nullptr : initialDirectory.c_str();
  record.lpstrTitle = title.c_str();
  return record;
}

std::string ChosenPath(BOOL chosen, const FileDialogBuffers& buffers) {
  if (!chosen) return std::string();
  return buffers.file.substr(0, buffers.file.find('\0'));
}

}  // namespace

std::string ChooseFile(HWND owner, const std::string& initialDirectory, const std::string& title, const std::string& filter) {
  CurrentDirectoryKeeper keeper;
  FileDialogBuffers buffers;
  buffers.filter = DialogFilterBytes(filter);
  OPENFILENAMEA record = FileDialogRecord(owner, initialDirectory, title, buffers);
  record.Flags = 0;  // one file; the dialog may move the current directory, put back by the keeper
  return ChosenPath(GetOpenFileNameA(&record), buffers);
}

std::string ChooseSaveFile(HWND owner, const std::string& initialDirectory, const std::string& defaultName,
                           const std::string& title, const std::string& filter, const std::string& defaultExtension) {
  CurrentDirectoryKeeper keeper;
  FileDialogBuffers buffers;
  buffers.filter = DialogFilterBytes(filter);
  if (defaultName.size() >= kFileBufferBytes) return std::string();
  buffers.file.replace(0, defaultName.size(), defaultName);
  OPENFILENAMEA record = FileDialogRecord(owner, initialDirectory, title, buffers);
  record.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
  // The caller writes the file and names the folder when that fails, so the dialog does not try.
  record.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOTESTFILECREATE;
  return ChosenPath(GetSaveFileNameA(&record), buffers);
}

std::string UserDocumentsFolder() {
  char folder[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::string();
  return folder;
}
