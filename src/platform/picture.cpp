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

namespace {

// false when the file cannot be read; no bytes for a file larger than any picture decoded.
bool ReadPictureFrom(HANDLE file, std::string* bytes) {
  bytes->clear();
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size)) return false;
  if (size.QuadPart <= 0 || static_cast<std::uint64_t>(size.QuadPart) > kMaxPictureFileBytes) return true;
  try {
    bytes->resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return true;
  }
  std::size_t done = 0;
  while (done < bytes->size()) {
    DWORD read = 0;
    if (!ReadFile(file, &(*bytes)[done], static_cast<DWORD>(bytes->size() - done), &read, nullptr)) {
      bytes->clear();
      return false;
    }
    if (read == 0) break;
    done += read;
  }
  bytes->resize(done);
  return true;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

std::string ReadPictureFile(const std::string& path) {
  ScopedHandle file(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string bytes;
  if (file) ReadPictureFrom(file.get(), &bytes);
  return bytes;
}

bool ReadPictureFileWide(const std::wstring& path, std::string* bytes) {
  bytes->clear();
  if (path.empty()) return false;
  ScopedHandle file(CreateFileW(LongPathForm(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && ReadPictureFrom(file.get(), bytes);
}

HBITMAP DecodePictureFile(const std::string& path) { return DecodePicture(ReadPictureFile(path)); }
