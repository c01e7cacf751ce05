#include "library/library_listing.h"

#include "common/file_names.h"
#include "library/library_folders.h"
#include "library/listing_rules.h"
#include "platform/files.h"

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern,
                                         const std::function<void()>& afterEachFile) {
  const std::string base = WithTrailingBackslash(folder);
  std::vector<std::string> paths;
  for (const std::string& name : ListFolder(base, pattern, afterEachFile)) paths.push_back(base + name);
  return SortPathList(paths);
}

std::vector<LibraryEntry> ListLibrary(const std::string& resourceDir, const std::function<void()>& afterEachFile) {
  const std::vector<std::string> texts =
      ListFolderFiles(LibraryFolderPath(resourceDir, kTextFolder), kTextFolder.pattern, afterEachFile);
  const std::vector<std::string> pictures =
      ListFolderFiles(LibraryFolderPath(resourceDir, kPictureFolder), kPictureFolder.pattern, afterEachFile);
  const std::vector<std::string> videos =
      ListFolderFiles(LibraryFolderPath(resourceDir, kVideoFolder), kVideoFolder.pattern, afterEachFile);

  // The list takes the videos first, then the pictures, then the texts, each row at the top: from
  // the top down it shows that sequence reversed.
  std::vector<std::string> sequence = videos;
  sequence.insert(sequence.end(), pictures.begin(), pictures.end());
  sequence.insert(sequence.end(), texts.begin(), texts.end());
  std::vector<LibraryEntry> entries;
  entries.reserve(sequence.size());
  for (auto path = sequence.rbegin(); path != sequence.rend(); ++path) {
    entries.push_back({std::to_string(entries.size() + 1), TitleOf(*path), KindOf(*path), *path});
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
