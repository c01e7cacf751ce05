/*
 * Checks the listing rules. SortPathList orders paths by the unsigned byte comparison of
 * ComparePathBytes. ExtensionOf and TitleOf split a file name, and KindOf maps the extension to
 * one of three kinds. Names are read as code page 936 text, so a trail byte with the backslash
 * code is no folder separator. A path also ends at its first zero byte. Each test walks a table of
 * cases and prints the failing input with its what or path.
 */
#include "common/file_names.h"
#include "common/library_entry.h"
#include "library/listing_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// "乗" is 0x81 0x5C in code page 936: its trail byte is the code of "\".
const std::string kTrailBackslashChar = "\x81\x5C";

struct SortCase {
  const char* what;
  std::vector<std::string> in;
  std::vector<std::string> out;
};

// Unsigned comparison puts every byte of 0x80 and above after all ASCII bytes, so double-byte
// names come after "z". Capitals (0x41 to 0x5A) come before small letters, and a name comes before
// any longer name it begins.
TEST(ListingSort, OrdersPathsByUnsignedBytes) {
  const SortCase cases[] = {
      {"empty list", {}, {}},
      {"one path", {"a.txt"}, {"a.txt"}},
      {"capitals before small letters", {"a.txt", "B.txt"}, {"B.txt", "a.txt"}},
      {"ASCII before Chinese", {"中.txt", "z.txt", "文.txt", "1.txt"}, {"1.txt", "z.txt", "文.txt", "中.txt"}},
      {"prefix before its longer names", {"ab.txt", "ab", "a", "abc"}, {"a", "ab", "ab.txt", "abc"}},
      {"duplicates kept", {"b", "a", "b", "a", "c", "a"}, {"a", "a", "a", "b", "b", "c"}},
      {"high bytes are large", {"\xFE", "\x81\x40", "\x7F", "\x80"}, {"\x7F", "\x80", "\x81\x40", "\xFE"}},
      {"reverse order",
       {"C:\\r\\f.txt", "C:\\r\\e.txt", "C:\\r\\d.txt", "C:\\r\\c.txt", "C:\\r\\b.txt", "C:\\r\\a.txt"},
       {"C:\\r\\a.txt", "C:\\r\\b.txt", "C:\\r\\c.txt", "C:\\r\\d.txt", "C:\\r\\e.txt", "C:\\r\\f.txt"}},
      {"placed inside the range",
       {"a", "z", "m", "c", "x", "b", "y", "n"},
       {"a", "b", "c", "m", "n", "x", "y", "z"}},
  };
  for (const SortCase& c : cases) {
    EXPECT_EQ(SortPathList(c.in), c.out) << c.what;
  }
}

// With one duplicate among eight names, the loop visits 8!/2 = 20160 distinct orders and checks
// each.
TEST(ListingSort, EveryArrivalOrderGivesTheSameList) {
  // Every insertion branch (append, front, halving, equal neighbours) is reached by some order.
  std::vector<std::string> names = {"", "B", "a", "a", "ab", "中", "\x81\x5C", "zz"};
  // Sorting first is needed: next_permutation steps from the given order up to the greatest one
  // and then stops, so only a sorted start reaches every arrangement.
  std::sort(names.begin(), names.end(),
            [](const std::string& l, const std::string& r) { return ComparePathBytes(l, r) < 0; });
  const std::vector<std::string> expected = {"", "B", "a", "a", "ab", "zz", "\x81\x5C", "中"};
  // The expected list is confirmed against the same comparator, so a failure in the loop points at
  // SortPathList and not at the expectation.
  ASSERT_EQ(names, expected);
  do {
    ASSERT_EQ(SortPathList(names), expected);
  } while (std::next_permutation(names.begin(), names.end(),
                                 [](const std::string& l, const std::string& r) { return ComparePathBytes(l, r) < 0; }));
}

TEST(ListingSort, ComparisonIsByteWiseAndCaseSensitive) {
  struct Case {
    std::string left, right;
    int sign;
  };
  const Case cases[] = {
      {"B.txt", "a.txt", -1}, {"a.txt", "a.txt", 0}, {"a", "a.txt", -1}, {"", "a", -1},
      {"z", "\x81\x40", -1},  {"A", "a", -1},        {std::string("a\0b", 3), "a", 1},
  };
  for (const Case& c : cases) {
    const int result = ComparePathBytes(c.left, c.right);
    // (result > 0) - (result < 0) turns any int into -1, 0 or 1, so only the sign is compared. The
    // reverse call checks that swapping the sides flips it. The "a\0b" case shows the comparison
    // runs over the whole length and does not stop at a zero byte.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.left << " vs " << c.right;
    const int reverse = ComparePathBytes(c.right, c.left);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.right << " vs " << c.left;
  }
}

struct PathCase {
  std::string path;
  std::string expected;
};

// The extension starts at the last dot after the last separator. It includes the dot and ends
// where a space follows it.
TEST(ListingNames, ExtensionIsTheLastDotOfTheFileName) {
  const PathCase cases[] = {
      {"C:\\资源\\文本\\a.b.txt", ".txt"},
      {"C:\\资源\\图片\\README", ""},
      {"C:\\pics.v2\\noext", ""},            // a dot in a folder name is no extension
      {"C:\\资源\\图片\\a b.png", ".png"},
      {"C:\\资源\\图片\\a.b c", ""},          // a space after the dot ends the extension
      {"C:\\资源\\图片\\file.", "."},
      {"C:\\资源\\图片\\.txt", ".txt"},
      {"", ""},
      {"C:\\x\\a." + kTrailBackslashChar, "." + kTrailBackslashChar},  // the trail byte is no "\"
      {"C:\\x\\" + kTrailBackslashChar + ".mp4", ".mp4"},
      {std::string("C:\\x\\a.txt\0.png", 16), ".txt"},  // the text ends at its zero byte
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(ExtensionOf(c.path), c.expected) << c.path;
  }
}

// The title is the file name after the last separator, minus what ExtensionOf finds. A capital
// ".TXT" is removed too, so the cut does not depend on letter case.
TEST(ListingNames, TitleIsTheFileNameWithoutExtension) {
  const PathCase cases[] = {
      {"C:\\资源\\文本\\a.b.txt", "a.b"},
      {"C:\\资源\\图片\\README", "README"},
      {"C:\\资源\\图片\\Thumbs.db", "Thumbs"},
      {"C:\\资源\\文本\\说明.TXT", "说明"},
      {"C:\\pics.v2\\noext", "noext"},
      {"C:\\资源\\图片\\a.b c", "a.b c"},
      {"C:\\资源\\图片\\.txt", ""},
      {"a.txt", "a"},
      {"", ""},
      {"C:\\x\\" + kTrailBackslashChar + "y.png", kTrailBackslashChar + "y"},
      {"C:\\x\\a" + kTrailBackslashChar + ".txt", "a" + kTrailBackslashChar},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(TitleOf(c.path), c.expected) << c.path;
  }
}

// Only ".txt" gives the text kind, and only ".mp4" or ".MP4" the video kind. Every other spelling,
// an extension followed by more text, no extension and the empty path all give the picture kind.
TEST(ListingKinds, KindFollowsTheCaseSensitiveExtensionTable) {
  const PathCase cases[] = {
      {"C:\\资源\\文本\\a.txt", "文本"},
      {"C:\\资源\\文本\\说明.TXT", "图片"},  // found by the folder pattern, but only ".txt" is a text
      {"C:\\资源\\文本\\x.Txt", "图片"},
      {"C:\\资源\\图片\\note.txt", "文本"},  // the folder does not matter
      {"C:\\资源\\图片\\clip.mp4", "视频"},
      {"C:\\资源\\图片\\clip.Mp4", "图片"},
      {"C:\\资源\\视频\\v.MP4", "视频"},
      {"C:\\资源\\视频\\v.mP4", "图片"},
      {"C:\\资源\\图片\\p.png", "图片"},
      {"C:\\资源\\图片\\noext", "图片"},
      {"C:\\资源\\图片\\Thumbs.db", "图片"},
      {"C:\\lib.txt\\noext", "图片"},       // a dot in a folder name, none in the file name
      {"C:\\资源\\文本\\a.txt.bak", "图片"},
      {"C:\\资源\\视频\\a.mp4 ", "图片"},
      {"", "图片"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(KindOf(c.path), c.expected) << c.path;
  }
}

}  // namespace
