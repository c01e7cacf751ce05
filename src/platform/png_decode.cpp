#include "platform/png_decode.h"

#include <png.h>

#include <cstring>
#include <new>

#include "platform/picture_format.h"

namespace {

// libpng reads from here; a read past the end is an error, so a truncated file never decodes.
struct PngSource {
  const unsigned char* data;
  std::size_t size;
  std::size_t offset;
};

// Kept by the caller of the setjmp frame, so that nothing needing a destructor lives in it.
struct PngScratch {
  std::vector<png_bytep> rows;
};

// Ancillary chunks (text, profiles) are held in memory by libpng; none needs more than this.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > source->size - source->offset) png_error(png, "truncated");
  std::memcpy(out, source->data + source->offset, length);
  source->offset += length;
}

// Silent: a picture that cannot be decoded shows no message.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

bool Allocate(std::vector<std::uint8_t>& pixels, std::size_t bytes, std::vector<png_bytep>& rows, std::size_t count) {
  try {
    pixels.resize(bytes);
    rows.resize(count);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Everything that libpng may leave by longjmp happens in this frame; it holds no objects.
bool ReadPng(png_structp png, png_infop info, PngScratch* scratch, DecodedPicture* out) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!PictureSizeAllowed(width, height)) return false;

  const int colourType = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, small grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  if (png_get_rowbytes(png, info) != stride) return false;
  if (!Allocate(out->pixels, stride * height, scratch->rows, height)) return false;
  for (png_uint_32 y = 0; y < height; ++y) scratch->rows[y] = out->pixels.data() + stride * y;
  png_read_image(png, scratch->rows.data());
  png_read_end(png, nullptr);  // the remaining chunks, their CRCs and IEND
  out->width = width;
  out->height = height;
  return true;
}

}  // namespace

DecodedPicture DecodePng(const std::string& bytes) {
  DecodedPicture picture;
  // A file whose chunks do not hold together, or whose compressed data is far too short for the
  // size it declares, never gets as far as libpng and the pixel memory.
  if (CheckedPngDimensions(bytes).width == 0) return picture;

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return picture;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return picture;
  }
  PngSource source = {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
  png_set_read_fn(png, &source, ReadFromMemory);
  PngScratch scratch;
  const bool ok = ReadPng(png, info, &scratch, &picture);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) picture = DecodedPicture();
  return picture;
}

void FlattenOnWhite(std::vector<std::uint8_t>& bgra) {
  for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
    const unsigned alpha = bgra[i + 3];
    if (alpha == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      bgra[i + c] = static_cast<std::uint8_t>((bgra[i + c] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    bgra[i + 3] = 255;
  }
}
