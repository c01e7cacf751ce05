// Writes the seed corpus of every fuzz target into corpus/<target>/ below the folder given:
// small well-formed files and texts, built by the test fixtures, from which the fuzzer mutates.
// Usage: make_fuzz_seeds tests/fuzz/corpus
#include <iconv.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/region_picture.h"
#include "support/picture_fixtures.h"
#include "support/refused_pictures.h"

namespace {

using namespace fixtures;
using Seeds = std::vector<std::pair<std::string, std::string>>;

// A UTF-8 text in code page 936, as the program holds its texts.
std::string Cp936(const std::string& utf8) {
  // Code page 936 takes one or two bytes per character and UTF-8 at least as many, so twice the
  // input plus four leaves room. For example, "张三" is 6 UTF-8 bytes, giving a 16-byte buffer of
  // which 4 are written.
  iconv_t convert = iconv_open("CP936", "UTF-8");
  std::string in = utf8;
  std::string out(utf8.size() * 2 + 4, '\0');
  char* from = &in[0];
  char* to = &out[0];
  std::size_t left = in.size();
  std::size_t room = out.size();
  iconv(convert, &from, &left, &to, &room);
  iconv_close(convert);
  // The result is cut to the bytes written: the buffer size minus the room iconv left, 16 - 12 = 4
  // in the example above.
  out.resize(out.size() - room);
  return out;
}

// The mkdir result is not checked; if the folder is missing, the first fopen fails and Write
// returns false. Writing stops at the first seed that cannot be opened, written in full or closed,
// and the seeds already written stay on disk.
bool Write(const std::string& folder, const Seeds& seeds) {
  mkdir(folder.c_str(), 0755);
  for (const auto& seed : seeds) {
    const std::string path = folder + "/" + seed.first;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(seed.second.data(), 1, seed.second.size(), file) == seed.second.size();
    if (std::fclose(file) != 0 || !written) return false;
  }
  return true;
}

// Together these cover RGBA, RGB, palette, grey and grey with alpha, at bit depths 1, 4, 8 and 16,
// with and without interlacing.
Seeds PngSeeds() {
  return {{"rgba.png", EncodePng(PatternPng(8, 6, kRgba, 8, false))},
          {"rgb-interlaced.png", EncodePng(PatternPng(9, 11, kRgb, 8, true))},
          {"palette4.png", EncodePng(PatternPng(10, 4, kPalette, 4, false))},
          {"grey16-interlaced.png", EncodePng(PatternPng(7, 7, kGrey, 16, true))},
          {"grey-alpha.png", EncodePng(PatternPng(5, 9, kGreyAlpha, 8, false))},
          {"grey1.png", EncodePng(PatternPng(17, 3, kGrey, 1, true))}};
}

Seeds PictureSeeds() {
  Seeds seeds = {{"bmp24.bmp", EncodeBmp(5, 4, 24, false)},
                 {"bmp32-top-down.bmp", EncodeBmp(3, 3, 32, true)},
                 {"bmp8.bmp", EncodeBmp(4, 2, 8, false)},
                 {"gif.gif", EncodeGif(12, 3)},
                 {"jpeg.jpg", JpegSkeleton(16, 8)},
                 {"rgb.png", EncodePng(PatternPng(4, 3, kRgb, 8, false))},
                 {"icon.ico", EncodeIcon()},
                 {"metafile.wmf", PlaceableMetafile()},
                 {"metafile.emf", EnhancedMetafile()}};
  return seeds;
}

// Each seed's first byte, taken modulo 4, picks the case in the region picture fuzzer: 1 is image
// size, 2 is picture and 3 is captured shape, while the zero byte of "fields" picks field access.
Seeds RegionSeeds() {
  // The block describes 4 by 3 pixels at 32 bits. Each row is 4 × 4 = 16 bytes, already a multiple
  // of four, and 3 rows give the 48 written as the image size; the picture seed appends exactly 48
  // pixel bytes to match.
  std::string block = NewInfoBlock();
  WriteLe32(block, kInfoWidthOffset, 4);
  WriteLe32(block, kInfoHeightOffset, 3);
  WriteLe16(block, kInfoPlanesOffset, 1);
  WriteLe16(block, kInfoBitCountOffset, 32);
  WriteLe32(block, kInfoImageSizeOffset, 48);
  // The image-size case reads width, height and bit count from these ten bytes: 37, then -5 as a
  // 32-bit pattern for a top-down height, then 24. A row is (37 × 24 + 31) / 32 × 4 = 112 bytes,
  // and 5 rows give 560.
  std::string size;
  AppendLe32(size, 37);
  AppendLe32(size, static_cast<std::uint32_t>(-5));
  AppendLe16(size, 24);
  // The captured-shape bytes 10 08 01 02 give width 17, 9 rows top-down and 32 bits. The fuzzer
  // pads its 64 pixel bytes up to the image size of 68 × 9 = 612.
  return {{"fields", std::string(1, '\0') + "\x05" + block},
          {"image-size", "\x01" + size},
          {"picture", "\x02" + block + std::string(48, '\x33')},
          {"captured-shape", "\x03" + std::string("\x10\x08\x01\x02", 4) + std::string(64, '\x44')}};
}

// The title key fuzzer splits its input at zero bytes into a title, a left marker and a right
// marker, so the seeds without zeros have empty markers.
Seeds TitleSeeds() {
  const std::string zero(1, '\0');
  return {{"group", Cp936("张三等3个会话")},
          {"person", Cp936("李四")},
          {"group-two-lines", Cp936("王五等12个会话\r\n第二行")},
          {"words-only", Cp936("等个会话")},
          {"ascii-group", Cp936("Team A等7个会话")},
          {"quote-markers", Cp936("群\"老客户\"等") + zero + Cp936("#引号") + zero + Cp936("#引号")},
          {"line-markers", Cp936("第一行\r\n第二行 abc") + zero + "ABC" + zero + "\r\n"}};
}

// Each seed leads with the search start byte for the code page 936 fuzzer, followed by the text
// and, after a zero, the part. The lone-lead seed ends on the byte FE with nothing after it.
Seeds TextSeeds() {
  const std::string zero(1, '\0');
  return {{"path", "\x03" + Cp936("C:\\资源\\文本\\问候.txt") + zero + Cp936("问候")},
          {"trail-backslash", "\x01" + std::string("a\x81\x5C\\b.txt", 9) + zero + std::string("\x81\x5C", 2)},
          {"device", zero + "dir/CON .txt" + zero + "con"},
          {"mixed-case", "\x05" + Cp936("Hello 世界 ABC") + zero + "abc"},
          {"lone-lead", std::string("\x02x\xFE", 3)}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  // The root is created first, because mkdir makes only the last level of a path.
  mkdir(root.c_str(), 0755);
  // The writes are joined with &&, so the first target that fails skips the rest. Wrong usage
  // exits with 2 and a failed write with 1.
  const bool ok = Write(root + "/png_decode", PngSeeds()) && Write(root + "/picture_format", PictureSeeds()) &&
                  Write(root + "/region_picture", RegionSeeds()) && Write(root + "/title_key", TitleSeeds()) &&
                  Write(root + "/gbk_text", TextSeeds());
  if (!ok) std::fprintf(stderr, "could not write the seeds below %s\n", root.c_str());
  return ok ? 0 : 1;
}
