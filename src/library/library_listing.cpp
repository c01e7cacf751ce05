#include "library/library_listing.h"

#include "common/file_names.h"
#include "library/library_folders.h"
#include "library/listing_rules.h"
#include "platform/files.h"

#include <initializer_list>
#include <utility>

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern,
                                         const std::function<void()>& afterEachFile) {
  const std::string base = WithTrailingBackslash(folder);
  std::vector<std::string> paths = ListFolder(base, pattern, afterEachFile);
  for (std::string& name : paths) name.insert(0, base);
  return SortPathList(std::move(paths));
}

std::vector<LibraryEntry> ListLibrary(const std::string& resourceDir, const std::function<void()>& afterEachFile) {
  std::vector<std::string> texts =
      ListFolderFiles(LibraryFolderPath(resourceDir, kTextFolder), kTextFolder.pattern, afterEachFile);
  std::vector<std::string> pictures =
      ListFolderFiles(LibraryFolderPath(resourceDir, kPictureFolder), kPictureFolder.pattern, afterEachFile);
  std::vector<std::string> videos =
      ListFolderFiles(LibraryFolderPath(resourceDir, kVideoFolder), kVideoFolder.pattern, afterEachFile);

  // The list takes the videos first, then the pictures, then the texts, each row at the top: from
  // the top down it shows that sequence reversed. The paths are moved, not copied: a large library
  // would otherwise be held several times over while it is listed.
  std::vector<LibraryEntry> entries;
  entries.reserve(texts.size() + pictures.size() + videos.size());
  for (std::vector<std::string>* group : {&texts, &pictures, &videos}) {
    for (auto path = group->rbegin(); path != group->rend(); ++path) {
      entries.push_back({std::to_string(entries.size() + 1), TitleOf(*path), KindOf(*path), std::move(*path)});
    }
    group->clear();
    group->shrink_to_fit();
  }
  return entries;
}

const LibraryEntry* FindEntryBySerial(const std::vector<LibraryEntry>& entries, const std::string& serial) {
  if (serial.empty() || entries.empty()) return nullptr;
  for (const LibraryEntry& entry : entries) {
    if (entry.serial == serial) return &entry;
  }
  return &entries.front();
}
