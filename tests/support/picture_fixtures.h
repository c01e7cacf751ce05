#pragma once
// Picture files built by the tests themselves: PNG written chunk by chunk (zlib for the data),
// BMP and GIF written by hand, and the damaged variants of the hostile corpus. Shared by the
// host tests, the Wine tests, the fuzzer and the benchmarks.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct Bgra {
  std::uint8_t b, g, r, a;
};

// A pattern that makes every pixel of a small picture tell its position.
inline Bgra PatternPixel(std::uint32_t x, std::uint32_t y) {
  return Bgra{static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF), static_cast<std::uint8_t>((y * 53 + 7) & 0xFF),
              static_cast<std::uint8_t>((x * 29 + 100) & 0xFF), static_cast<std::uint8_t>(((x + y) * 41 + 5) & 0xFF)};
}

inline void AppendBe32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}
inline void AppendLe16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
inline void AppendLe32(std::string& out, std::uint32_t value) {
  AppendLe16(out, value & 0xFFFF);
  AppendLe16(out, value >> 16);
}

// ---- PNG -------------------------------------------------------------------------------------

inline const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

inline std::string PngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  AppendBe32(chunk, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  chunk += body;
  AppendBe32(chunk, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
  return chunk;
}

inline std::string PngHeaderData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                                 bool interlaced) {
  std::string data;
  AppendBe32(data, width);
  AppendBe32(data, height);
  data.push_back(static_cast<char>(bitDepth));
  data.push_back(static_cast<char>(colourType));
  data.push_back(0);  // deflate
  data.push_back(0);  // adaptive filtering
  data.push_back(interlaced ? 1 : 0);
  return data;
}

inline std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 6);
  packed.resize(size);
  return packed;
}

enum PngColour { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

inline int PngChannels(int colourType) {
  switch (colourType) {
    case kRgb: return 3;
    case kGreyAlpha: return 2;
    case kRgba: return 4;
    default: return 1;
  }
}

// A PNG picture described by its samples: `samples[(y * width + x) * channels + c]`, each below
// 2^bitDepth (a palette index for palette pictures).
struct PngPicture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int colourType = kRgb;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint16_t> samples;
  std::vector<Bgra> palette;             // alpha of each entry goes into tRNS when below 255
  int greyKey = -1;                      // tRNS grey value, or -1
};

// The filtered (filter type 0) rows of the picture's pixels at columns x0, x0+dx, ... and rows
// y0, y0+dy, ...: one pass of Adam7, or the whole picture.
inline std::string PngPassRows(const PngPicture& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t dx,
                               std::uint32_t dy) {
  std::string raw;
  if (x0 >= p.width || y0 >= p.height) return raw;
  const int channels = PngChannels(p.colourType);
  for (std::uint32_t y = y0; y < p.height; y += dy) {
    raw.push_back(0);
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    for (std::uint32_t x = x0; x < p.width; x += dx) {
      for (int c = 0; c < channels; ++c) {
        const std::uint16_t sample = p.samples[(static_cast<std::size_t>(y) * p.width + x) * channels + c];
        if (p.bitDepth == 16) {
          raw.push_back(static_cast<char>(sample >> 8));
          raw.push_back(static_cast<char>(sample & 0xFF));
        } else if (p.bitDepth == 8) {
          raw.push_back(static_cast<char>(sample));
        } else {
          bitBuffer = (bitBuffer << p.bitDepth) | sample;
          bitCount += p.bitDepth;
          if (bitCount == 8) {
            raw.push_back(static_cast<char>(bitBuffer));
            bitBuffer = 0;
            bitCount = 0;
          }
        }
      }
    }
    if (bitCount > 0) raw.push_back(static_cast<char>(bitBuffer << (8 - bitCount)));
  }
  return raw;
}

inline std::string EncodePng(const PngPicture& p) {
  std::string file = kPngSignature;
  file += PngChunk("IHDR", PngHeaderData(p.width, p.height, p.bitDepth, p.colourType, p.interlaced));
  if (p.colourType == kPalette) {
    std::string plte;
    std::string trns;
    for (const Bgra& entry : p.palette) {
      plte.push_back(static_cast<char>(entry.r));
      plte.push_back(static_cast<char>(entry.g));
      plte.push_back(static_cast<char>(entry.b));
      trns.push_back(static_cast<char>(entry.a));
    }
    while (!trns.empty() && static_cast<unsigned char>(trns.back()) == 255) trns.pop_back();
    file += PngChunk("PLTE", plte);
    if (!trns.empty()) file += PngChunk("tRNS", trns);
  } else if (p.colourType == kGrey && p.greyKey >= 0) {
    std::string trns;
    trns.push_back(static_cast<char>(p.greyKey >> 8));
    trns.push_back(static_cast<char>(p.greyKey & 0xFF));
    file += PngChunk("tRNS", trns);
  }
  std::string raw;
  if (p.interlaced) {
    static const std::uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& pass : kPasses) raw += PngPassRows(p, pass[0], pass[1], pass[2], pass[3]);
  } else {
    raw = PngPassRows(p, 0, 0, 1, 1);
  }
  file += PngChunk("IDAT", Deflate(raw));
  file += PngChunk("IEND", "");
  return file;
}

// The BGRA pixels a decoder must give for the picture (8-bit, straight alpha).
inline std::vector<std::uint8_t> ExpectedPngPixels(const PngPicture& p) {
  const int channels = PngChannels(p.colourType);
  const std::uint32_t maxSample = (1u << p.bitDepth) - 1;
  auto to8 = [&](std::uint32_t sample) -> std::uint8_t {
    if (p.bitDepth == 16) return static_cast<std::uint8_t>((sample * 255 + 32895) >> 16);
    return static_cast<std::uint8_t>(sample * 255 / maxSample);
  };
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < static_cast<std::size_t>(p.width) * p.height; ++i) {
    const std::uint16_t* s = &p.samples[i * channels];
    Bgra px{};
    switch (p.colourType) {
      case kGrey:
        px = Bgra{to8(s[0]), to8(s[0]), to8(s[0]), static_cast<std::uint8_t>(s[0] == p.greyKey ? 0 : 255)};
        break;
      case kGreyAlpha:
        px = Bgra{to8(s[0]), to8(s[0]), to8(s[0]), to8(s[1])};
        break;
      case kRgb:
        px = Bgra{to8(s[2]), to8(s[1]), to8(s[0]), 255};
        break;
      case kRgba:
        px = Bgra{to8(s[2]), to8(s[1]), to8(s[0]), to8(s[3])};
        break;
      case kPalette:
        px = p.palette[s[0]];
        break;
    }
    out.insert(out.end(), {px.b, px.g, px.r, px.a});
  }
  return out;
}

// A picture of the given kind whose samples follow PatternPixel.
inline PngPicture PatternPng(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth,
                             bool interlaced) {
  PngPicture p;
  p.width = width;
  p.height = height;
  p.colourType = colourType;
  p.bitDepth = bitDepth;
  p.interlaced = interlaced;
  const std::uint32_t maxSample = (1u << bitDepth) - 1;
  if (colourType == kPalette) {
    for (std::uint32_t i = 0; i <= maxSample; ++i) {
      const Bgra c = PatternPixel(i * 3, i * 5);
      p.palette.push_back(Bgra{c.b, c.g, c.r, static_cast<std::uint8_t>(i % 3 == 0 ? 255 : c.a)});
    }
  }
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Bgra c = PatternPixel(x, y);
      const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
      auto sample = [&](std::uint8_t v) -> std::uint16_t {
        if (bitDepth == 16) return static_cast<std::uint16_t>(v * 257);
        return static_cast<std::uint16_t>(v >> (8 - bitDepth));
      };
      switch (colourType) {
        case kGrey:
          p.samples.push_back(sample(bytes[1]));
          break;
        case kGreyAlpha:
          p.samples.push_back(sample(bytes[1]));
          p.samples.push_back(sample(bytes[3]));
          break;
        case kRgb:
          for (int c2 = 0; c2 < 3; ++c2) p.samples.push_back(sample(bytes[c2]));
          break;
        case kRgba:
          for (int c2 = 0; c2 < 4; ++c2) p.samples.push_back(sample(bytes[c2]));
          break;
        case kPalette:
          p.samples.push_back(static_cast<std::uint16_t>((x + 3 * y) % (maxSample + 1)));
          break;
      }
    }
  }
  return p;
}

// Offset of the first chunk of the given type in a PNG file (its length field), or npos.
inline std::size_t FindPngChunk(const std::string& file, const std::string& type) {
  std::size_t pos = kPngSignature.size();
  while (pos + 8 <= file.size()) {
    const std::uint32_t length = (static_cast<unsigned char>(file[pos]) << 24) |
                                 (static_cast<unsigned char>(file[pos + 1]) << 16) |
                                 (static_cast<unsigned char>(file[pos + 2]) << 8) |
                                 static_cast<unsigned char>(file[pos + 3]);
    if (file.compare(pos + 4, 4, type) == 0) return pos;
    pos += 12 + static_cast<std::size_t>(length);
  }
  return std::string::npos;
}

// The file with the CRC of the first chunk of `type` changed.
inline std::string WithBadPngCrc(std::string file, const std::string& type) {
  const std::size_t pos = FindPngChunk(file, type);
  if (pos == std::string::npos) return file;
  const std::uint32_t length = (static_cast<unsigned char>(file[pos]) << 24) |
                               (static_cast<unsigned char>(file[pos + 1]) << 16) |
                               (static_cast<unsigned char>(file[pos + 2]) << 8) |
                               static_cast<unsigned char>(file[pos + 3]);
  file[pos + 8 + length + 3] = static_cast<char>(file[pos + 8 + length + 3] ^ 0x5A);
  return file;
}

// A well-formed PNG (valid CRCs) that declares the given size but carries one short IDAT.
inline std::string PngDeclaring(std::uint32_t width, std::uint32_t height) {
  std::string file = kPngSignature;
  file += PngChunk("IHDR", PngHeaderData(width, height, 8, kRgba, false));
  file += PngChunk("IDAT", Deflate(std::string(64, '\0')));
  file += PngChunk("IEND", "");
  return file;
}

// ---- BMP -------------------------------------------------------------------------------------

// An uncompressed BMP (BITMAPINFOHEADER) of PatternPixel: 8 bits with a palette of 256 greys,
// 24 bits, or 32 bits; bottom-up unless topDown.
inline std::string EncodeBmp(std::uint32_t width, std::uint32_t height, int bits, bool topDown) {
  const std::uint32_t stride = (width * bits + 31) / 32 * 4;
  const std::uint32_t colours = bits == 8 ? 256 : 0;
  const std::uint32_t pixelOffset = 14 + 40 + colours * 4;
  std::string file = "BM";
  AppendLe32(file, pixelOffset + stride * height);
  AppendLe32(file, 0);
  AppendLe32(file, pixelOffset);
  AppendLe32(file, 40);
  AppendLe32(file, width);
  AppendLe32(file, topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(height)) : height);
  AppendLe16(file, 1);
  AppendLe16(file, static_cast<std::uint32_t>(bits));
  AppendLe32(file, 0);  // BI_RGB
  AppendLe32(file, stride * height);
  AppendLe32(file, 2835);
  AppendLe32(file, 2835);
  AppendLe32(file, colours);
  AppendLe32(file, 0);
  for (std::uint32_t i = 0; i < colours; ++i) AppendLe32(file, i * 0x010101u);
  for (std::uint32_t row = 0; row < height; ++row) {
    const std::uint32_t y = topDown ? row : height - 1 - row;
    std::string line;
    for (std::uint32_t x = 0; x < width; ++x) {
      const Bgra c = PatternPixel(x, y);
      if (bits == 8) {
        line.push_back(static_cast<char>(c.g));
      } else {
        line.push_back(static_cast<char>(c.b));
        line.push_back(static_cast<char>(c.g));
        line.push_back(static_cast<char>(c.r));
        if (bits == 32) line.push_back(static_cast<char>(0xFF));
      }
    }
    line.resize(stride, '\0');
    file += line;
  }
  return file;
}

// The colour a BMP of EncodeBmp shows at (x, y).
inline Bgra BmpPixel(int bits, std::uint32_t x, std::uint32_t y) {
  const Bgra c = PatternPixel(x, y);
  if (bits == 8) return Bgra{c.g, c.g, c.g, 255};
  return Bgra{c.b, c.g, c.r, 255};
}

// ---- GIF -------------------------------------------------------------------------------------

// Palette entry i of the GIF fixtures.
inline Bgra GifPaletteColour(std::uint32_t i) {
  return Bgra{static_cast<std::uint8_t>((i * 7) & 0xFF), static_cast<std::uint8_t>((255 - i) & 0xFF),
              static_cast<std::uint8_t>((i * 13 + 40) & 0xFF), 255};
}
inline std::uint8_t GifIndex(std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>((x * 5 + y * 17) & 0xFF); }

// A GIF89a with a 256-entry global palette and one image of GifIndex. The LZW data uses literal
// 9-bit codes only, with a clear code often enough that the code width never grows.
inline std::string EncodeGif(std::uint32_t width, std::uint32_t height) {
  std::string file = "GIF89a";
  AppendLe16(file, width);
  AppendLe16(file, height);
  file.push_back(static_cast<char>(0xF7));  // global table of 256 entries, 8 bits per colour
  file.push_back(0);
  file.push_back(0);
  for (std::uint32_t i = 0; i < 256; ++i) {
    const Bgra c = GifPaletteColour(i);
    file.push_back(static_cast<char>(c.r));
    file.push_back(static_cast<char>(c.g));
    file.push_back(static_cast<char>(c.b));
  }
  file.push_back(0x2C);
  AppendLe16(file, 0);
  AppendLe16(file, 0);
  AppendLe16(file, width);
  AppendLe16(file, height);
  file.push_back(0);
  file.push_back(8);  // LZW minimum code size

  const std::uint32_t clear = 256, end = 257;
  std::string data;
  std::uint32_t bits = 0;
  int count = 0;
  auto put = [&](std::uint32_t code) {
    bits |= code << count;
    count += 9;
    while (count >= 8) {
      data.push_back(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  int sinceClear = 0;
  put(clear);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      if (sinceClear == 200) {
        put(clear);
        sinceClear = 0;
      }
      put(GifIndex(x, y));
      ++sinceClear;
    }
  }
  put(end);
  if (count > 0) data.push_back(static_cast<char>(bits & 0xFF));
  for (std::size_t pos = 0; pos < data.size(); pos += 255) {
    const std::string block = data.substr(pos, 255);
    file.push_back(static_cast<char>(block.size()));
    file += block;
  }
  file.push_back(0);
  file.push_back(0x3B);
  return file;
}

// ---- JPEG ------------------------------------------------------------------------------------

inline void AppendBe16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

// The marker structure of a baseline JPEG (tables, frame, one scan with stuffed bytes and a
// restart marker, end of image). Its entropy data is not a real picture: it serves the header
// checks only; decodable JPEG files come from the platform's encoder.
inline std::string JpegSkeleton(std::uint32_t width, std::uint32_t height) {
  std::string file("\xFF\xD8", 2);
  file += std::string("\xFF\xE0", 2);
  AppendBe16(file, 16);
  file += std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  file += std::string("\xFF\xDB", 2);
  AppendBe16(file, 67);
  file += std::string(65, '\x01');
  file += std::string("\xFF\xC0", 2);
  AppendBe16(file, 17);
  file.push_back(8);
  AppendBe16(file, height);
  AppendBe16(file, width);
  file += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
  file += std::string("\xFF\xC4", 2);
  AppendBe16(file, 20);
  file += std::string("\x00\x00\x01", 3) + std::string(14, '\0') + std::string(1, '\0');
  file += std::string("\xFF\xDA", 2);
  AppendBe16(file, 12);
  file += std::string("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10);
  file += std::string("\x12\x34\xFF\x00\x56\xFF\xD0\x78\x9A", 9);
  file += std::string("\xFF\xD9", 2);
  return file;
}

// ---- damage ----------------------------------------------------------------------------------

inline std::string Truncated(const std::string& file, std::size_t keep) { return file.substr(0, keep); }

inline std::string WithLe16At(std::string file, std::size_t pos, std::uint32_t value) {
  file[pos] = static_cast<char>(value & 0xFF);
  file[pos + 1] = static_cast<char>((value >> 8) & 0xFF);
  return file;
}
inline std::string WithLe32At(std::string file, std::size_t pos, std::uint32_t value) {
  file = WithLe16At(file, pos, value & 0xFFFF);
  return WithLe16At(file, pos + 2, value >> 16);
}

}  // namespace fixtures
