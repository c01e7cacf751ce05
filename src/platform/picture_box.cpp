/*
 * Turns a captured region picture, held as the bytes of a BMP file, into a bitmap and shows it in
 * a static picture box. RegionPictureToBitmap checks the header fields against the bytes and
 * copies the pixel rows into a new DIB section. ShowRegionPicture hands that bitmap to the box and
 * then works out which bitmap the box now owns.
 */
#include "platform/picture_box.h"

#include <cstdint>
#include <cstring>

#include "platform/region_picture.h"
#include "platform/scoped.h"

HBITMAP RegionPictureToBitmap(const std::string& picture) {
  if (picture.size() < kPictureFileHeaderSize + kInfoBlockSize) return nullptr;
  const std::string block = picture.substr(kPictureFileHeaderSize, kInfoBlockSize);
  const std::int32_t width = static_cast<std::int32_t>(ReadLe32(block, kInfoWidthOffset));
  const std::int32_t height = static_cast<std::int32_t>(ReadLe32(block, kInfoHeightOffset));
  const std::uint16_t bits = ReadLe16(block, kInfoBitCountOffset);
  // This is the pixel offset field of the file header, at byte 10.
  const std::uint32_t pixelOffset = ReadLe32(picture, 10);
  // Only what a capture of a 16, 24 or 32-bit display gives: no colour table to rebuild.
  if (ReadLe32(block, kInfoCompressionOffset) != BI_RGB || (bits != 16 && bits != 24 && bits != 32)) return nullptr;
  if (pixelOffset < kPictureFileHeaderSize + kInfoBlockSize || pixelOffset > picture.size()) return nullptr;
  const std::uint64_t needed = DibImageSize(width, height, bits);
  // The subtraction cannot wrap because pixelOffset was just checked to lie within the bytes. A
  // size of zero also refuses the picture.
  if (needed == 0 || needed > picture.size() - pixelOffset) return nullptr;

  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixelBits = nullptr;
  // Width and height are passed as they were read, so a negative height gives a top-down DIB with
  // the same row order as the bytes copied in.
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixelBits, nullptr, 0);
  if (!bitmap || !pixelBits) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  std::memcpy(pixelBits, picture.data() + pixelOffset, static_cast<std::size_t>(needed));
  GdiFlush();
  return bitmap;
}

void ShowRegionPicture(HWND pictureBox, const std::string& picture) {
  if (!pictureBox) return;
  ScopedBitmap bitmap(picture.empty() ? nullptr : RegionPictureToBitmap(picture));
  const HBITMAP previous = reinterpret_cast<HBITMAP>(
      SendMessageA(pictureBox, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get())));
  // A static control of common controls 6 may keep a copy of its own instead of our bitmap.
  const HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageA(pictureBox, STM_GETIMAGE, IMAGE_BITMAP, 0));
  // STM_SETIMAGE returned the box's previous bitmap. It is deleted only when the box no longer
  // shows it.
  if (previous && previous != shown) DeleteObject(previous);
  // When the box shows our own bitmap, it owns it now and ScopedBitmap must not delete it. When
  // the box keeps a copy, ours is deleted on return.
  if (shown == bitmap.get()) bitmap.release();
}
