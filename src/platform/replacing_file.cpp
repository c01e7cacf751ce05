/*
 * Writes a file under a name that GetTempFileName picks in the target's folder, and renames it
 * over the target only after a successful flush. Create must come first, Write appends, and Finish
 * closes the file and moves it. Any failure in them calls GiveUp, as the destructor does: it
 * closes the handle and deletes the temporary file. A nonempty temporaryPath_ marks a temporary
 * file that still has to be deleted.
 */
#include "platform/replacing_file.h"

#include <windows.h>

#include <utility>

#include "common/file_names.h"
#include "platform/scoped.h"
#include "platform/text_convert.h"

struct ReplacingFile::OpenFile {
  ScopedHandle handle;
};

ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile() { GiveUp(); }

bool ReplacingFile::Create(const std::string& finalPath) {
  GiveUp();
  std::string folder = FolderOf(finalPath);
  if (folder.empty()) folder = ".";
  // GetTempFileName creates the file under a name no other file has, so nothing is overwritten.
  wchar_t temporary[MAX_PATH + 1] = {};
  if (!GetTempFileNameW(GbkToWide(folder).c_str(), L"csv", 0, temporary)) return false;
  // The temporary file exists once GetTempFileName returns, so its path is kept at once and a
  // failed open below still deletes it.
  temporaryPath_ = temporary;
  finalPath_ = GbkToWide(finalPath);
  // TRUNCATE_EXISTING opens the file GetTempFileName just made, and share mode 0 keeps other
  // openers out while it is written.
  ScopedHandle file(CreateFileW(temporaryPath_.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    GiveUp();
    return false;
  }
  file_ = std::make_unique<OpenFile>(OpenFile{std::move(file)});
  return true;
}

bool ReplacingFile::Write(const std::string& bytes) {
  if (!file_) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const std::size_t left = bytes.size() - done;
    // WriteFile takes a DWORD count, so large buffers go in pieces of at most 1 GiB. A call that
    // writes nothing counts as failure, so the loop cannot spin.
    const DWORD chunk = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
    if (!WriteFile(file_->handle.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      GiveUp();
      return false;
    }
    done += written;
  }
  return true;
}

bool ReplacingFile::Finish() {
  if (!file_) return false;
  const bool flushed = FlushFileBuffers(file_->handle.get()) != FALSE;
  file_.reset();  // closed before it is moved
  if (!flushed ||
      !MoveFileExW(temporaryPath_.c_str(), finalPath_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    GiveUp();
    return false;
  }
  // Clearing the path after the move keeps GiveUp and the destructor from deleting the file now at
  // its final name.
  temporaryPath_.clear();
  return true;
}

void ReplacingFile::GiveUp() {
  file_.reset();
  if (!temporaryPath_.empty()) DeleteFileW(temporaryPath_.c_str());
  temporaryPath_.clear();
}
