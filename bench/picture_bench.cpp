// Decoding a photo-sized picture (4000 × 3000) for the clipboard: a PNG through libpng and a
// JPEG through the COM picture loading, each into a screen bitmap. Both files are made here.
// Prints the median and the fastest of several runs, in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/picture_fixtures.h"
#include "support/wic_encode.h"
#include "platform/png_decode.h"
#include "platform/picture.h"
#include "platform/picture_format.h"
#include "platform/scoped.h"

namespace {

constexpr std::uint32_t kWidth = 4000;
constexpr std::uint32_t kHeight = 3000;
constexpr int kRuns = 5;

double NowMs() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Runs `run` kRuns times and prints the median and the fastest time; returns the median, or -1.
double Report(const char* what, const std::function<bool()>& run) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const double start = NowMs();
    const bool ok = run();
    times.push_back(NowMs() - start);
    if (!ok) {
      std::printf("%-34s FAILED\n", what);
      return -1;
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("%-34s median %8.1f ms   fastest %8.1f ms   (%d runs)\n", what, times[times.size() / 2], times.front(), kRuns);
  return times[times.size() / 2];
}

// Smooth colour fields with some grain, as in a photograph: neither flat nor noise.
std::vector<std::uint8_t> PhotoPixels() {
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(kWidth) * kHeight * 4);
  std::uint32_t grain = 12345;
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      grain = grain * 1103515245u + 12345u;
      const int noise = static_cast<int>((grain >> 16) & 7) - 4;
      std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(x * 255 / kWidth) + noise, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(y * 255 / kHeight) + noise, 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(((x / 200 + y / 150) % 2) * 120 + 60) + noise, 0, 255));
      p[3] = 255;
    }
  }
  return bgra;
}

}  // namespace

int main() {
  ScopedCom com;
  const std::vector<std::uint8_t> pixels = PhotoPixels();

  fixtures::PngPicture png;
  png.width = kWidth;
  png.height = kHeight;
  png.colourType = fixtures::kRgb;
  png.samples.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    png.samples.insert(png.samples.end(), {pixels[i + 2], pixels[i + 1], pixels[i]});
  }
  const std::string pngFile = fixtures::EncodePng(png);
  png.samples.clear();
  png.samples.shrink_to_fit();
  const std::string jpegFile = wic::Encode(GUID_ContainerFormatJpeg, kWidth, kHeight, pixels);

  std::printf("picture %u x %u: PNG %.1f MB, JPEG %.1f MB\n", kWidth, kHeight,
              pngFile.size() / 1048576.0, jpegFile.size() / 1048576.0);
  Report("PNG, libpng to pixels", [&] { return DecodePng(pngFile).width == kWidth; });
  const double pngBitmap = Report("PNG, file bytes to bitmap", [&] {
    ScopedBitmap bitmap(DecodePicture(pngFile));
    return static_cast<bool>(bitmap);
  });
  const double jpegBitmap = Report("JPEG, file bytes to bitmap", [&] {
    ScopedBitmap bitmap(DecodePicture(jpegFile));
    return static_cast<bool>(bitmap);
  });
  // The structural check each file passes before a decoder sees it, as a share of the whole.
  const double pngCheck = Report("PNG, structural check", [&] { return DecoderFor(pngFile) == PictureDecoder::kPng; });
  const double jpegCheck =
      Report("JPEG, structural check", [&] { return DecoderFor(jpegFile) == PictureDecoder::kPlatform; });
  if (pngBitmap > 0 && jpegBitmap > 0 && pngCheck >= 0 && jpegCheck >= 0) {
    std::printf("check / bitmap: PNG %.2f %%, JPEG %.2f %%\n", 100 * pngCheck / pngBitmap, 100 * jpegCheck / jpegBitmap);
  }
  return 0;
}
