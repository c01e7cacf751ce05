#include "platform/capture.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "platform/scoped.h"
#include "platform/windows_query.h"
#include "platform/region_picture.h"

namespace {

// The block handed to GetDIBits: the 44 bytes the picture keeps, followed by room for a whole
// colour table (or three bit-field masks), which the pixel read writes on palette displays.
constexpr std::size_t kDibInfoBufferSize = kInfoBlockSize + 256 * sizeof(RGBQUAD) + 3 * sizeof(DWORD);

// Largest pixel buffer a capture allocates; a larger request is a window that cannot render.
constexpr std::uint64_t kMaxPixelBytes = 0x10000000;  // 256 MiB

bool UseWindowDcCapture() {
  static const bool underWine = IsRunningUnderWine();
  return underWine;
}

// Step 4: the whole window, frame included, into the first bitmap.
bool RenderWindow(HWND window, HDC target, int width, int height) {
  if (!UseWindowDcCapture()) return (PrintWindow(window, target, 0) & 1) != 0;
  // Wine never sends WM_PRINT to another process's window; its window DC shows its real pixels
  // wherever nothing covers it.
  if (!window || !IsWindow(window)) return false;
  ScopedWindowDc windowDc(window, GetWindowDC(window));
  if (!windowDc.get()) return false;
  return BitBlt(target, 0, 0, width, height, windowDc.get(), 0, 0, SRCCOPY) != FALSE;
}

}  // namespace

std::string CaptureRegion(HWND window, int x, int y, int width, int height) {
  RECT windowRect = {0, 0, 0, 0};
  if (!GetWindowRect(window, &windowRect)) windowRect = RECT{0, 0, 0, 0};

  ScopedWindowDc screen(nullptr, GetDC(nullptr));
  ScopedMemoryDc regionDc(CreateCompatibleDC(screen.get()));
  ScopedBitmap regionBitmap;
  std::optional<ScopedSelectObject> regionSelection;
  {
    // The whole window is rendered first; this bitmap lives only until the region is cut out.
    ScopedMemoryDc windowDc(CreateCompatibleDC(screen.get()));
    const int windowWidth = windowRect.right - windowRect.left;
    const int windowHeight = windowRect.bottom - windowRect.top;
    ScopedBitmap windowBitmap(CreateCompatibleBitmap(screen.get(), windowWidth, windowHeight));
    ScopedSelectObject windowSelection(windowDc.get(), windowBitmap.get());
    if (!RenderWindow(window, windowDc.get(), windowWidth, windowHeight)) return std::string();

    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const int sourceX = x + (origin.x - windowRect.left);
    const int sourceY = y + (origin.y - windowRect.top);
    if (width < 1) width = client.right - client.left;
    if (height < 1) height = client.bottom - client.top;

    regionBitmap.reset(CreateCompatibleBitmap(screen.get(), width, height));
    regionSelection.emplace(regionDc.get(), regionBitmap.get());
    BitBlt(regionDc.get(), 0, 0, width, height, windowDc.get(), sourceX, sourceY, SRCCOPY);
  }

  BITMAP description;
  std::memset(&description, 0, sizeof description);
  GetObjectA(regionBitmap.get(), sizeof description, &description);

  // Room for a whole colour table after the 44 bytes, so a palette display cannot overrun it;
  // the picture keeps only the 44 bytes.
  std::string info(kDibInfoBufferSize, '\0');
  info.replace(0, kInfoBlockSize, NewInfoBlock());
  BITMAPINFO* const infoHeader = reinterpret_cast<BITMAPINFO*>(&info[0]);
  GetDIBits(regionDc.get(), regionBitmap.get(), 0, 0, nullptr, infoHeader, DIB_RGB_COLORS);

  const std::uint32_t reportedSize = ReadLe32(info, kInfoImageSizeOffset);
  const std::int32_t reportedWidth = static_cast<std::int32_t>(ReadLe32(info, kInfoWidthOffset));
  const std::uint16_t reportedBits = ReadLe16(info, kInfoBitCountOffset);
  // The read writes whole rows of the reported format, whatever image size the query claimed.
  std::uint64_t bufferSize = DibImageSize(reportedWidth, description.bmHeight, reportedBits);
  if (bufferSize < reportedSize) bufferSize = reportedSize;
  if (bufferSize > kMaxPixelBytes) return std::string();
  std::string pixels;
  try {
    pixels.assign(static_cast<std::size_t>(bufferSize), '\0');
  } catch (const std::bad_alloc&) {
    return std::string();
  }
  WriteLe32(info, kInfoCompressionOffset, BI_RGB);
  GetDIBits(regionDc.get(), regionBitmap.get(), 0, static_cast<UINT>(description.bmHeight < 0 ? 0 : description.bmHeight),
            pixels.empty() ? nullptr : &pixels[0], infoHeader, DIB_RGB_COLORS);

  pixels.resize(reportedSize);
  return BuildRegionPicture(info.substr(0, kInfoBlockSize), pixels);
}
