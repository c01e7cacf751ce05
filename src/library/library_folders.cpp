/*
 * Builds the library's paths as code page 936 byte strings, each folder path ending in one
 * backslash.
 */
#include "library/library_folders.h"

#include "common/gbk_text.h"

std::string WithTrailingBackslash(const std::string& folder) {
  std::size_t lastChar = std::string::npos;
  // Steps whole characters so lastChar marks where the final one starts; a two-byte final
  // character leaves size - lastChar at 2, and an empty folder becomes just "\".
  for (std::size_t pos = 0; pos < folder.size(); pos += GbkCharLength(folder, pos)) lastChar = pos;
  if (lastChar != std::string::npos && folder.size() - lastChar == 1 && folder[lastChar] == '\\') return folder;
  return folder + "\\";
}

std::string LibraryFolderPath(const std::string& resourceDir, const LibraryFolder& folder) {
  return WithTrailingBackslash(resourceDir) + folder.name + "\\";
}

std::string TextEntryPath(const std::string& resourceDir, const std::string& title) {
  return LibraryFolderPath(resourceDir, kTextFolder) + title + ".txt";
}
