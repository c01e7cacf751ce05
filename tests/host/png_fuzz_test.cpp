// Bounded mutation fuzzing of the picture decoding: a fixed seed, a fixed set of seed files and a
// time budget, so the run is repeatable and short. Run under the sanitizers of the host build,
// any out-of-bounds access, leak or undefined behaviour fails the test; the decoder's results are
// checked for consistency.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/picture_format.h"
#include "platform/png_decode.h"
#include "support/picture_fixtures.h"

namespace {

using namespace fixtures;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSeed = 20240605;

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  std::uint32_t Below(std::uint32_t bound) { return bound == 0 ? 0 : static_cast<std::uint32_t>(random_() % bound); }

  std::string Mutate(std::string file) {
    const int steps = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < steps && !file.empty(); ++i) {
      const std::size_t pos = Below(static_cast<std::uint32_t>(file.size()));
      switch (Below(7)) {
        case 0:  // flip one bit
          file[pos] = static_cast<char>(file[pos] ^ (1 << Below(8)));
          break;
        case 1: {  // an interesting byte
          static const unsigned char kBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x10};
          file[pos] = static_cast<char>(kBytes[Below(sizeof kBytes)]);
          break;
        }
        case 2: {  // an interesting 32-bit big-endian value (lengths, sizes)
          static const std::uint32_t kWords[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF, 0x10000, 16385, 0x80000000u};
          const std::uint32_t word = kWords[Below(sizeof kWords / sizeof kWords[0])];
          for (int b = 0; b < 4 && pos + b < file.size(); ++b) file[pos + b] = static_cast<char>(word >> (24 - 8 * b));
          break;
        }
        case 3:  // cut the end
          file.resize(pos);
          break;
        case 4:  // drop a run of bytes
          file.erase(pos, 1 + Below(16));
          break;
        case 5:  // repeat a run of bytes
          file.insert(pos, file.substr(pos, 1 + Below(64)));
          break;
        default:  // random byte
          file[pos] = static_cast<char>(Below(256));
          break;
      }
    }
    return file;
  }

 private:
  std::mt19937 random_;
};

// Rewrites the CRC of every whole chunk, so that mutations inside chunks reach past the CRC check.
std::string WithFreshCrcs(std::string file) {
  std::size_t pos = kPngSignature.size();
  while (pos + 12 <= file.size()) {
    const std::uint32_t length = (static_cast<unsigned char>(file[pos]) << 24) |
                                 (static_cast<unsigned char>(file[pos + 1]) << 16) |
                                 (static_cast<unsigned char>(file[pos + 2]) << 8) |
                                 static_cast<unsigned char>(file[pos + 3]);
    if (length > file.size() - pos - 12) break;
    const std::string chunk = PngChunk(file.substr(pos + 4, 4), file.substr(pos + 8, length));
    file.replace(pos, chunk.size(), chunk);
    pos += chunk.size();
  }
  return file;
}

std::vector<std::string> PngSeeds() {
  return {EncodePng(PatternPng(16, 12, kRgba, 8, false)), EncodePng(PatternPng(9, 11, kRgb, 8, true)),
          EncodePng(PatternPng(20, 4, kPalette, 4, false)), EncodePng(PatternPng(7, 7, kGrey, 16, true)),
          EncodePng(PatternPng(5, 30, kGreyAlpha, 8, false)), EncodePng(PatternPng(33, 3, kGrey, 1, true))};
}

TEST(PictureFuzz, MutatedPngsDecodeConsistentlyOrNotAtAll) {
  const std::vector<std::string> seeds = PngSeeds();
  Mutator mutator(kSeed);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  int runs = 0;
  int decoded = 0;
  while (runs < 200000 && Clock::now() < deadline) {
    std::string input = mutator.Mutate(seeds[runs % seeds.size()]);
    if (mutator.Below(2) == 0) input = WithFreshCrcs(input);
    const DecodedPicture picture = DecodePng(input);
    if (picture.width != 0) {
      ++decoded;
      ASSERT_TRUE(PictureSizeAllowed(picture.width, picture.height));
      ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);
    } else {
      ASSERT_EQ(picture.height, 0u);
      ASSERT_TRUE(picture.pixels.empty());
    }
    ++runs;
  }
  std::printf("png fuzz: %d inputs, %d decoded\n", runs, decoded);
  EXPECT_GT(runs, 100);
}

TEST(PictureFuzz, MutatedBmpGifJpegHeadersAreCheckedWithinTheirBytes) {
  const std::vector<std::string> seeds = {EncodeBmp(6, 5, 24, false), EncodeBmp(4, 4, 8, true), EncodeGif(30, 3),
                                          JpegSkeleton(40, 30)};
  Mutator mutator(kSeed + 1);
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  int runs = 0;
  int accepted = 0;
  while (runs < 200000 && Clock::now() < deadline) {
    const std::string input = mutator.Mutate(seeds[runs % seeds.size()]);
    const PictureDimensions dimensions = CheckedPictureDimensions(input);
    if (dimensions.width != 0) {
      ++accepted;
      ASSERT_TRUE(PictureSizeAllowed(dimensions.width, dimensions.height));
    } else {
      ASSERT_EQ(dimensions.height, 0u);
    }
    ++runs;
  }
  std::printf("header fuzz: %d inputs, %d accepted\n", runs, accepted);
  EXPECT_GT(runs, 100);
}

}  // namespace
