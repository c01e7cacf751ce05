#pragma once
// Files a picture folder may hold that are no BMP, GIF, JPEG or PNG: icons and cursors (intact and
// damaged the way that broke the platform's picture loader), metafiles and random bytes. The
// platform's loader would take icons, cursors and metafiles; the program refuses them all.
// Shared by the host tests, the Wine tests and the end-to-end tests.
#include <cstdint>
#include <random>
#include <string>

#include "support/picture_fixtures.h"

namespace fixtures {

// An icon or cursor directory (type 1 or 2) with one entry, followed by `image`.
inline std::string IconDirectory(std::uint32_t type, std::uint32_t count, std::uint32_t side, std::uint32_t imageBytes,
                                 std::uint32_t imageOffset, const std::string& image) {
  std::string file;
  AppendLe16(file, 0);
  AppendLe16(file, type);
  AppendLe16(file, count);
  file += std::string{static_cast<char>(side), static_cast<char>(side), 0, 0};
  AppendLe16(file, 1);   // planes, or the hot spot's x for a cursor
  AppendLe16(file, 32);  // bits, or the hot spot's y
  AppendLe32(file, imageBytes);
  AppendLe32(file, imageOffset);
  return file + image;
}

// A whole 16 × 16 icon with 32-bit opaque pixels (PatternPixel) and its empty AND mask.
inline std::string EncodeIcon() {
  const std::uint32_t size = 16;
  std::string image;
  AppendLe32(image, 40);
  AppendLe32(image, size);
  AppendLe32(image, size * 2);  // colour and mask rows
  AppendLe16(image, 1);
  AppendLe16(image, 32);
  AppendLe32(image, 0);
  AppendLe32(image, size * size * 4 + size * 4);
  for (int i = 0; i < 4; ++i) AppendLe32(image, 0);
  for (std::uint32_t row = 0; row < size; ++row) {
    const std::uint32_t y = size - 1 - row;
    for (std::uint32_t x = 0; x < size; ++x) {
      const Bgra c = PatternPixel(x, y);
      image += std::string{static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), static_cast<char>(0xFF)};
    }
  }
  image += std::string(size * 4, '\0');
  return IconDirectory(1, 1, size, static_cast<std::uint32_t>(image.size()), 22, image);
}

// Damaged icons: the entry's offset and size add up, in 32 bits, to less than the file, while
// the offset alone points two gigabytes away; a cursor whose image size wraps the same way; a
// directory counting 65535 entries in a file that holds one.
inline std::string IconWithWrappingEntry() { return IconDirectory(1, 1, 16, 0x80000100u, 0x80000000u, std::string(300, '\0')); }
inline std::string CursorWithWrappingSize() { return IconDirectory(2, 1, 16, 0xFFFFFFF0u, 0x30, std::string(300, '\0')); }
inline std::string IconCountingMissingEntries() { return IconDirectory(1, 0xFFFF, 16, 40, 22, std::string(40, '\0')); }

// A placeable Windows metafile (inch = 1440) that draws one rectangle.
inline std::string PlaceableMetafile() {
  std::string file;
  AppendLe32(file, 0x9AC6CDD7u);
  const std::uint16_t header[] = {0, 0, 0, 1440, 1440, 1440};  // handle, bounding box, inch
  for (const std::uint16_t word : header) AppendLe16(file, word);
  AppendLe32(file, 0);  // reserved
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < file.size(); i += 2) {
    checksum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(file[i]) | (static_cast<unsigned char>(file[i + 1]) << 8));
  }
  AppendLe16(file, checksum);
  // METAHEADER: in memory, 9 words of header, version 3, 19 words in all, the longest record 7.
  const std::uint16_t meta[] = {1, 9, 0x0300};
  for (const std::uint16_t word : meta) AppendLe16(file, word);
  AppendLe32(file, 19);
  AppendLe16(file, 0);
  AppendLe32(file, 7);
  AppendLe16(file, 0);
  AppendLe32(file, 7);  // Rectangle(left 100, top 100, right 1300, bottom 1300), parameters reversed
  AppendLe16(file, 0x041B);
  for (const std::uint16_t value : {1300, 1300, 100, 100}) AppendLe16(file, value);
  AppendLe32(file, 3);  // end of file
  AppendLe16(file, 0);
  return file;
}

// An enhanced metafile: its header (a 5 cm square frame), one rectangle and the end record.
inline std::string EnhancedMetafile() {
  std::string file;
  AppendLe32(file, 1);   // EMR_HEADER
  AppendLe32(file, 88);  // its size
  for (const std::uint32_t value : {0u, 0u, 189u, 189u, 0u, 0u, 5000u, 5000u}) AppendLe32(file, value);  // bounds, frame
  AppendLe32(file, 0x464D4520u);  // " EMF"
  AppendLe32(file, 0x10000);
  AppendLe32(file, 88 + 24 + 20);  // bytes
  AppendLe32(file, 3);             // records
  AppendLe16(file, 1);             // handles
  AppendLe16(file, 0);
  for (const std::uint32_t value : {0u, 0u, 0u, 1024u, 768u, 320u, 240u}) AppendLe32(file, value);
  AppendLe32(file, 43);  // EMR_RECTANGLE
  AppendLe32(file, 24);
  for (const std::uint32_t value : {10u, 10u, 180u, 180u}) AppendLe32(file, value);
  AppendLe32(file, 14);  // EMR_EOF
  AppendLe32(file, 20);
  for (const std::uint32_t value : {0u, 16u, 20u}) AppendLe32(file, value);
  return file;
}

// `count` random bytes from a fixed seed after `start`.
inline std::string RandomBytes(std::uint32_t seed, std::size_t count, const std::string& start = std::string()) {
  std::mt19937 random(seed);
  std::string bytes = start;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
  return bytes;
}

}  // namespace fixtures
