// The PNG path: libpng beneath DecodePng, with the picture limits, then FlattenOnWhite. Whatever
// decodes is checked against what the structural check and the decoder choice say of the same
// bytes, so the check never turns away a picture libpng takes.
#include "fuzz_check.h"
#include "platform/picture_format.h"
#include "platform/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  DecodedPicture picture = DecodePng(bytes);
  if (picture.width == 0) {
    fuzz::Require(picture.height == 0 && picture.pixels.empty(), "a failed decoding leaves an empty picture");
    return 0;
  }
  fuzz::Require(PictureSizeAllowed(picture.width, picture.height), "a decoded picture is within the limits");
  fuzz::Require(picture.pixels.size() == std::size_t{picture.width} * picture.height * 4, "four bytes per pixel");
  const PictureDimensions declared = CheckedPngDimensions(bytes);
  fuzz::Require(declared.width == picture.width && declared.height == picture.height,
                "the structural check gives the dimensions libpng decoded");
  fuzz::Require(DecoderFor(bytes) == PictureDecoder::kPng, "a decodable PNG goes to the PNG decoder");
  FlattenOnWhite(picture.pixels);
  for (std::size_t i = 3; i < picture.pixels.size(); i += 4) {
    fuzz::Require(picture.pixels[i] == 255, "flattened pixels are opaque");
  }
  return 0;
}
