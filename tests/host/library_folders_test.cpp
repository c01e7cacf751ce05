/*
 * Checks WithTrailingBackslash, which adds a backslash only when the last character is not one,
 * and LibraryFolderPath and TextEntryPath, which place named folders and ".txt" entries under a
 * resource folder. The cases with a double-byte character whose trail byte has the backslash code
 * show that the check goes by characters, not by the last byte.
 */
#include "library/library_folders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "乗" is 0x81 0x5C in code page 936: its trail byte is the code of "\".
const std::string kTrailBackslashChar = "\x81\x5C";

struct FolderCase {
  std::string folder;
  std::string expected;
};

TEST(LibraryFolders, BackslashIsAppendedOnlyWhenTheLastCharacterIsNotOne) {
  const FolderCase cases[] = {
      {"C:\\资源\\文本", "C:\\资源\\文本\\"},
      {"C:\\资源\\文本\\", "C:\\资源\\文本\\"},
      {"", "\\"},
      {"\\", "\\"},
      {"C:\\" + kTrailBackslashChar, "C:\\" + kTrailBackslashChar + "\\"},
      {"C:\\" + kTrailBackslashChar + "\\", "C:\\" + kTrailBackslashChar + "\\"},
  };
  for (const FolderCase& c : cases) {
    EXPECT_EQ(WithTrailingBackslash(c.folder), c.expected) << c.folder;
  }
}

TEST(LibraryFolders, FoldersAndTextEntriesLieUnderTheResourceFolder) {
  EXPECT_EQ(LibraryFolderPath("C:\\app\\资源", kTextFolder), "C:\\app\\资源\\文本\\");
  EXPECT_EQ(LibraryFolderPath("C:\\app\\资源\\", kPictureFolder), "C:\\app\\资源\\图片\\");
  EXPECT_EQ(LibraryFolderPath("C:\\app\\资源", kVideoFolder), "C:\\app\\资源\\视频\\");
  EXPECT_EQ(TextEntryPath("C:\\app\\资源", "问候"), "C:\\app\\资源\\文本\\问候.txt");
  // ".txt" is appended to the whole title, so a dot inside the title stays part of the name.
  EXPECT_EQ(TextEntryPath("C:\\app\\资源", "a.b"), "C:\\app\\资源\\文本\\a.b.txt");
}

}  // namespace
