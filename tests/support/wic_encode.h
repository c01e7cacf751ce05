/*
 * Encodes a BGRA pixel buffer into an image file held in memory, using WIC through COM. The
 * factory, a stream backed by an HGLOBAL, the encoder and one frame are created in that order.
 * Each is held by a ComRef, so every early return releases whatever was made. The pixels are then
 * repacked into 24-bit BGR rows, written and committed, and the stream's bytes are copied out.
 */
#pragma once
// JPEG (and other) files made by the platform's own encoders (WIC), so the tests and benchmarks
// need no sample files. COM must be initialised on the calling thread.
#include <windows.h>
#include <initguid.h>
#include <ole2.h>
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wic {

template <typename T>
struct ComRef {
  T* p = nullptr;
  ~ComRef() {
    if (p) p->Release();
  }
  // Returning the address of p lets COM out-parameters write straight into the holder.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

// Encodes top-down BGRA pixels (alpha dropped) as a picture of `container` (GUID_ContainerFormatJpeg,
// GUID_ContainerFormatGif, ...). JPEG at the best quality. Empty on failure.
inline std::string Encode(const GUID& container, std::uint32_t width, std::uint32_t height,
                          const std::vector<std::uint8_t>& bgra) {
  ComRef<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&factory)))) {
    return std::string();
  }
  ComRef<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return std::string();
  ComRef<IWICBitmapEncoder> encoder;
  if (FAILED(factory->CreateEncoder(container, nullptr, &encoder))) return std::string();
  if (FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache))) return std::string();
  ComRef<IWICBitmapFrameEncode> frame;
  ComRef<IPropertyBag2> options;
  if (FAILED(encoder->CreateNewFrame(&frame, &options))) return std::string();
  // The property bag is filled only for JPEG; an ImageQuality of 1.0 is the top of its 0 to 1
  // range.
  if (container == GUID_ContainerFormatJpeg && options.p) {
    PROPBAG2 option = {};
    option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = 1.0f;
    options->Write(1, &option, &value);
  }
  if (FAILED(frame->Initialize(options.p))) return std::string();
  if (FAILED(frame->SetSize(width, height))) return std::string();
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // SetPixelFormat may replace the requested format with the nearest one it supports; anything
  // other than 24-bit BGR is refused.
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return std::string();
  // Each row is padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, padded to 16.
  const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // `bgra` must hold width * height * 4 bytes, top row first.
      const std::uint8_t* from = &bgra[(static_cast<std::size_t>(y) * width + x) * 4];
      BYTE* to = &rows[static_cast<std::size_t>(y) * stride + x * 3];
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  if (FAILED(frame->WritePixels(height, stride, static_cast<UINT>(rows.size()), rows.data()))) return std::string();
  if (FAILED(frame->Commit()) || FAILED(encoder->Commit())) return std::string();

  STATSTG stat = {};
  // The HGLOBAL may be larger than what was written; cbSize from Stat limits the copy to the
  // encoded bytes.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return std::string();
  HGLOBAL memory = nullptr;
  if (FAILED(GetHGlobalFromStream(stream.p, &memory))) return std::string();
  const void* data = GlobalLock(memory);
  if (!data) return std::string();
  std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return bytes;
}

}  // namespace wic
