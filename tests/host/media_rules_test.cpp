/*
 * Checks the rules for copying pictures and videos into the library. DialogFilterBytes turns a
 * "|"-separated filter into zero-separated parts closed by two zeros. MediaExtensionOf accepts
 * five extensions in any letter case and returns them in small letters, or empty. MediaTargetPath
 * joins the picture folder, the title and that extension, and gives empty when the title, the
 * source or the extension is refused.
 */
#include "delivery/media_rules.h"
#include "platform/dialog_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(DialogFilterBytes, PartsAreSeparatedByZerosAndEndWithTwo) {
  EXPECT_EQ(DialogFilterBytes(kMediaFilter),
            std::string("图片或视频(*.jpg/gif/png/bmp/mp4)") + '\0' + "*.jpg;*.gif;*.png;*.bmp;*.mp4" + '\0' + '\0');
  // Each "|" becomes a zero and one more zero follows the last part's zero, so four parts give 9
  // bytes.
  EXPECT_EQ(DialogFilterBytes("a|b|c|d"), std::string("a\0b\0c\0d\0\0", 9));
  // Empty input is still closed by the two zeros.
  EXPECT_EQ(DialogFilterBytes(""), std::string(2, '\0'));
}

struct ExtensionCase {
  const char* name;
  const char* path;
  const char* extension;
};

// Lets gtest print a failing case by its name instead of its raw fields.
void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.name; }

class MediaExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(MediaExtension, OnlyTheFiveExtensionsCountInAnyLetterCase) {
  EXPECT_EQ(MediaExtensionOf(GetParam().path), GetParam().extension);
}

// Each name becomes the test's suffix through the lambda at the instantiation, so names must be
// unique and made of letters, digits and underscores.
const ExtensionCase kExtensionCases[] = {
    {"Bmp", "D:\\pics\\a.bmp", ".bmp"},
    {"Gif", "D:\\pics\\a.gif", ".gif"},
    {"Jpg", "D:\\pics\\a.jpg", ".jpg"},
    {"Png", "D:\\pics\\a.png", ".png"},
    {"Mp4WithChineseName", "D:\\videos\\片段.mp4", ".mp4"},
    {"CapitalPngIsSpeltSmall", "D:\\pics\\A.PNG", ".png"},
    {"CameraJpgIsSpeltSmall", "D:\\DCIM\\IMG_0001.JPG", ".jpg"},
    {"MixedCaseJpg", "D:\\pics\\a.Jpg", ".jpg"},
    {"CapitalMp4", "D:\\videos\\a.MP4", ".mp4"},
    {"CapitalJpeg", "D:\\pics\\a.JPEG", ""},
    {"Jpeg", "D:\\pics\\a.jpeg", ""},
    {"PngBeforeTxt", "D:\\pics\\a.png.txt", ""},
    {"DotOnlyInTheFolder", "D:\\pics.png\\noext", ""},
    {"NoExtension", "D:\\pics\\a", ""},
    {"EmptyPath", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, MediaExtension, testing::ValuesIn(kExtensionCases),
                         [](const testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

TEST(MediaTargetPath, PicturesAndVideosAllGoToThePictureFolder) {
  EXPECT_EQ(MediaTargetPath("C:\\CD", "问候", "D:\\x\\clip.mp4"), "C:\\CD\\资源\\图片\\问候.mp4");
  EXPECT_EQ(MediaTargetPath("C:\\CD", "logo", "D:\\x\\y.png"), "C:\\CD\\资源\\图片\\logo.png");
}

TEST(MediaTargetPath, CapitalExtensionIsCopiedUnderItsSmallSpelling) {
  EXPECT_EQ(MediaTargetPath("C:\\CD", "标题", "D:\\DCIM\\A.JPG"), "C:\\CD\\资源\\图片\\标题.jpg");
  EXPECT_EQ(MediaTargetPath("C:\\CD", "标题", "D:\\DCIM\\B.MP4"), "C:\\CD\\资源\\图片\\标题.mp4");
}

TEST(MediaTargetPath, NothingForAnEmptyTitleOrSourceOrAnUnacceptedExtension) {
  EXPECT_EQ(MediaTargetPath("C:\\CD", "", "D:\\x\\y.png"), "");
  EXPECT_EQ(MediaTargetPath("C:\\CD", "t", ""), "");
  // ".txt" is not one of the five extensions, so no target is built.
  EXPECT_EQ(MediaTargetPath("C:\\CD", "t", "D:\\x\\notes.txt"), "");
}

class MediaTitleLeavingTheFolder : public testing::TestWithParam<const char*> {};

// Every title here holds a separator, a drive colon, a wildcard or a share prefix, is "." or "..",
// ends in a dot, or is a reserved device name. Each gives an empty path.
TEST_P(MediaTitleLeavingTheFolder, GivesNoTarget) { EXPECT_EQ(MediaTargetPath("C:\\CD", GetParam(), "D:\\x\\y.png"), ""); }

INSTANTIATE_TEST_SUITE_P(Table, MediaTitleLeavingTheFolder,
                         testing::Values("..\\x", "a\\b", "a/b", "c:d", "..", ".", "x.", "CON", "nul", "a*b",
                                         "\\\\server\\share\\x"));

}  // namespace
