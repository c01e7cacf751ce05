/*
 * Checks whether a typed text may be saved under a title, writes it as UTF-8, and sends entry
 * files to the Recycle Bin.
 */
#include "library/entry_files.h"

#include "common/file_names.h"
#include "library/library_folders.h"
#include "platform/files.h"
#include "platform/text_convert.h"

TextSave CheckTextSave(const std::string& resourceDir, const std::string& title, const std::string& content) {
  if (content.empty() || title.empty()) return TextSave::kMissingInput;
  // A title that is no plain file name could leave the text folder.
  if (!IsPlainFileTitle(title)) return TextSave::kRefused;
  // A folder with the entry file's name is refused, and only a missing file counts as new.
  switch (KindOfPath(TextEntryPath(resourceDir, title))) {
    case PathKind::kNothing: return TextSave::kNew;
    case PathKind::kFile: return TextSave::kExisting;
    case PathKind::kFolder: return TextSave::kRefused;
  }
  // Reached only for a PathKind value outside the three cases.
  return TextSave::kRefused;
}

bool WriteTextEntry(const std::string& resourceDir, const std::string& title, const std::string& content) {
  return WriteWholeFile(TextEntryPath(resourceDir, title), GbkToUtf8(content));
}

bool DeleteEntryFile(const std::wstring& path) { return RecycleFileWide(path); }
