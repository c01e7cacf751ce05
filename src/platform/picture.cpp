#include "platform/picture.h"

#include <ole2.h>
#include <olectl.h>
#include <shlwapi.h>

#include <cstdint>
#include <new>
#include <vector>

#include "platform/files.h"
#include "platform/picture_format.h"
#include "platform/png_decode.h"
#include "platform/scoped.h"
#include "platform/text_convert.h"

namespace {

// A screen-compatible bitmap of the given size, white, or null.
HBITMAP NewScreenBitmap(std::uint32_t width, std::uint32_t height) {
  ScopedWindowDc screen(nullptr, GetDC(nullptr));
  if (!screen.get()) return nullptr;
  return CreateCompatibleBitmap(screen.get(), static_cast<int>(width), static_cast<int>(height));
}

HBITMAP BitmapFromPixels(const DecodedPicture& picture) {
  ScopedBitmap bitmap(NewScreenBitmap(picture.width, picture.height));
  if (!bitmap) return nullptr;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
  info.bmiHeader.biHeight = -static_cast<LONG>(picture.height);  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ScopedWindowDc screen(nullptr, GetDC(nullptr));
  if (!screen.get()) return nullptr;
  const int rows = SetDIBits(screen.get(), bitmap.get(), 0, picture.height, picture.pixels.data(), &info, DIB_RGB_COLORS);
  if (rows != static_cast<int>(picture.height)) return nullptr;
  return bitmap.release();
}

HBITMAP PngBitmap(const std::string& bytes) {
  DecodedPicture picture = DecodePng(bytes);
  if (picture.width == 0) return nullptr;
  FlattenOnWhite(picture.pixels);
  return BitmapFromPixels(picture);
}

// A copy of a bitmap the picture object owns, in a bitmap of our own.
HBITMAP CopyBitmap(HBITMAP source) {
  BITMAP info = {};
  if (!source || !GetObjectA(source, sizeof info, &info)) return nullptr;
  const std::uint32_t width = static_cast<std::uint32_t>(info.bmWidth);
  const std::uint32_t height = static_cast<std::uint32_t>(info.bmHeight < 0 ? -info.bmHeight : info.bmHeight);
  if (info.bmWidth <= 0 || !PictureSizeAllowed(width, height)) return nullptr;
  ScopedBitmap copy(NewScreenBitmap(width, height));
  ScopedMemoryDc from(CreateCompatibleDC(nullptr));
  ScopedMemoryDc to(CreateCompatibleDC(nullptr));
  if (!copy || !from || !to) return nullptr;
  ScopedSelectObject selectFrom(from.get(), source);
  ScopedSelectObject selectTo(to.get(), copy.get());
  if (!BitBlt(to.get(), 0, 0, static_cast<int>(width), static_cast<int>(height), from.get(), 0, 0, SRCCOPY)) return nullptr;
  return copy.release();
}

HBITMAP LoadThroughCom(const std::string& bytes) {
  ScopedComPtr<IStream> stream(
      SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
  if (!stream) return nullptr;
  ScopedComPtr<IPicture> picture;
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(picture.out()))) ||
      !picture) {
    return nullptr;
  }
  // Only BMP, GIF and JPEG are handed over, and each gives a bitmap; anything else is no picture.
  SHORT type = PICTYPE_UNINITIALIZED;
  if (FAILED(picture->get_Type(&type)) || type != PICTYPE_BITMAP) return nullptr;
  OLE_HANDLE handle = 0;
  if (FAILED(picture->get_Handle(&handle))) return nullptr;
  return CopyBitmap(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)));
}

HBITMAP DecodeThroughCom(const std::string& bytes) {
  const HRESULT init = CoInitialize(nullptr);
  HBITMAP bitmap = LoadThroughCom(bytes);
  if (SUCCEEDED(init)) CoUninitialize();
  return bitmap;
}

}  // namespace

HBITMAP DecodePicture(const std::string& bytes) {
  switch (DecoderFor(bytes)) {
    case PictureDecoder::kPng:
      return PngBitmap(bytes);
    case PictureDecoder::kPlatform:
      return DecodeThroughCom(bytes);
    default:
      // Icons, cursors and metafiles would load too, trusting headers a damaged file gets wrong.
      return nullptr;
  }
}

bool ReadPictureFileWide(const std::wstring& path, std::string* bytes) {
  bytes->clear();
  const long long size = FileSizeAtWide(path);
  if (size < 0) return false;
  // A file too large to be a picture is not read into memory.
  if (size == 0 || static_cast<unsigned long long>(size) > kMaxPictureFileBytes) return true;
  try {
    return ReadFileStartWide(path, static_cast<std::size_t>(size), bytes);
  } catch (const std::bad_alloc&) {
    bytes->clear();
    return true;
  }
}

std::string ReadPictureFile(const std::string& path) {
  std::string bytes;
  ReadPictureFileWide(GbkToWide(path), &bytes);
  return bytes;
}

HBITMAP DecodePictureFile(const std::string& path) { return DecodePicture(ReadPictureFile(path)); }
