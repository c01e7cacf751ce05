#include "library/library_listing.h"

#include <algorithm>
#include <utility>

#include "common/file_names.h"
#include "library/library_folders.h"
#include "library/listing_rules.h"
#include "platform/files.h"
#include "platform/text_convert.h"

namespace {

struct ListedFile {
  std::string path;       // code page 936, as shown
  std::wstring widePath;  // the real one; empty when `path` converts back to it
};

// The files found through the wide directory search, so that every name keeps its real path
// whatever code page 936 makes of it; ascending byte-wise by the shown path, names that code
// page 936 spells alike in the order the search gave them.
std::vector<ListedFile> ListFolderEntries(const std::string& folder, const std::string& pattern,
                                          const std::function<void()>& afterEachFile) {
  const std::string base = WithTrailingBackslash(folder);
  const std::wstring wideBase = GbkToWide(base);
  std::vector<ListedFile> files;
  // Each name is converted as it is found, before the pump pass: a library of thousands would
  // otherwise convert them all at the end in one stretch the windows wait for.
  ForEachFileInFolderWide(wideBase, GbkToWide(pattern), [&](const std::wstring& name) {
    const std::string shown = WideToGbk(name);
    // Sized exactly: `base + shown` would keep twice the folder's length of room in each of
    // thousands of paths that stay in memory as long as the list shows them.
    std::string path;
    path.reserve(base.size() + shown.size());
    path.append(base).append(shown);
    files.push_back({std::move(path), GbkToWide(shown) == name ? std::wstring() : wideBase + name});
    if (afterEachFile) afterEachFile();
  });
  std::stable_sort(files.begin(), files.end(),
                   [](const ListedFile& a, const ListedFile& b) { return ComparePathBytes(a.path, b.path) < 0; });
  return files;
}

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern,
                                         const std::function<void()>& afterEachFile) {
  std::vector<std::string> paths;
  for (ListedFile& file : ListFolderEntries(folder, pattern, afterEachFile)) paths.push_back(std::move(file.path));
  return paths;
}

std::vector<LibraryEntry> ListLibrary(const std::string& resourceDir, const std::function<void()>& afterEachFile) {
  std::vector<ListedFile> texts =
      ListFolderEntries(LibraryFolderPath(resourceDir, kTextFolder), kTextFolder.pattern, afterEachFile);
  std::vector<ListedFile> pictures =
      ListFolderEntries(LibraryFolderPath(resourceDir, kPictureFolder), kPictureFolder.pattern, afterEachFile);
  std::vector<ListedFile> videos =
      ListFolderEntries(LibraryFolderPath(resourceDir, kVideoFolder), kVideoFolder.pattern, afterEachFile);

  // The list takes the videos first, then the pictures, then the texts, each row at the top: from
  // the top down it shows the texts, the pictures and the videos, each folder's files reversed.
  std::vector<LibraryEntry> entries;
  entries.reserve(texts.size() + pictures.size() + videos.size());
  for (std::vector<ListedFile>* files : {&texts, &pictures, &videos}) {
    for (auto file = files->rbegin(); file != files->rend(); ++file) {
      std::string title = TitleOf(file->path);
      std::string kind = KindOf(file->path);
      entries.push_back({std::to_string(entries.size() + 1), std::move(title), std::move(kind), std::move(file->path),
                         std::move(file->widePath)});
    }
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
