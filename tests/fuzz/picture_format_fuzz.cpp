// The picture header checks: what a file is (SniffPictureFormat), whether its structure holds
// (CheckedPictureDimensions for BMP, GIF and JPEG, CheckedPngDimensions for PNG) and which decoder
// may see it (DecoderFor). Besides the sanitizers: every accepted size is within the limits, the
// decoder choice follows the checks, and bytes after an accepted file change nothing.
#include "fuzz_check.h"
#include "platform/picture_format.h"

namespace {

bool Same(const PictureDimensions& a, const PictureDimensions& b) { return a.width == b.width && a.height == b.height; }

bool Accepted(const PictureDimensions& d) { return d.width != 0; }

void RequireWellFormed(const PictureDimensions& d) {
  fuzz::Require(Accepted(d) == (d.height != 0), "dimensions are both zero or both set");
  fuzz::Require(!Accepted(d) || PictureSizeAllowed(d.width, d.height), "accepted dimensions are within the limits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  const PictureFormat format = SniffPictureFormat(bytes);
  const PictureDimensions platform = CheckedPictureDimensions(bytes);
  const PictureDimensions png = CheckedPngDimensions(bytes);
  RequireWellFormed(platform);
  RequireWellFormed(png);
  fuzz::Require(!Accepted(platform) || format == PictureFormat::kBmp || format == PictureFormat::kGif ||
                    format == PictureFormat::kJpeg,
                "only BMP, GIF and JPEG pass the platform decoder's check");
  fuzz::Require(!Accepted(png) || format == PictureFormat::kPng, "only PNG passes the PNG check");

  const PictureDecoder decoder = DecoderFor(bytes);
  const PictureDecoder expected = Accepted(png)        ? PictureDecoder::kPng
                                  : Accepted(platform) ? PictureDecoder::kPlatform
                                                       : PictureDecoder::kNone;
  fuzz::Require(decoder == expected, "the decoder choice follows the checks");

  // A file ends where its format says: what follows it is never read.
  if (Accepted(platform) || Accepted(png)) {
    const std::string longer = bytes + static_cast<char>(size & 0xFF);
    fuzz::Require(Same(CheckedPictureDimensions(longer), platform), "a trailing byte changes no BMP, GIF or JPEG");
    fuzz::Require(Same(CheckedPngDimensions(longer), png), "a trailing byte changes no PNG");
  }
  return 0;
}
