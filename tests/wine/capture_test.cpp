#include "platform/capture.h"
#include "platform/picture_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/standin_control.h"
#include "platform/hash.h"
#include "platform/region_picture.h"

namespace {

// A top-level window of this process filled with one colour, placed where nothing covers it.
class PaintedWindow {
 public:
  PaintedWindow(int x, int y, int width, int height, unsigned rgb) {
    // The class is registered once per process; later instances reuse it, and a failed
    // RegisterClassA is not retried.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA windowClass = {};
      windowClass.lpfnWndProc = Proc;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.lpszClassName = "CaptureTestWindow";
      RegisterClassA(&windowClass);
      registered = true;
    }
    // Topmost and never activated, so the window is neither covered nor able to steal focus from
    // the test.
    window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "CaptureTestWindow", "capture", WS_POPUP, x, y, width,
                              height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetColor(rgb);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    // Captures are only meaningful once the fill has reached the screen, so construction blocks
    // until client pixel (5, 5) shows the colour.
    standin::WaitUntil([&] { return standin::ClientPixel(window_, 5, 5) == rgb; });
  }
  ~PaintedWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HWND get() const { return window_; }
  // Returns without waiting for the repaint; callers that capture right after must wait
  // themselves, as the hashing test does.
  void SetColor(unsigned rgb) {
    // The colour travels to Proc as a window property, packed into the HANDLE value.
    SetPropA(window_, "color", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(rgb)));
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(window_);
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Skipping the background erase leaves WM_PAINT as the only thing that draws, so no erase
    // colour shows between paints.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      const unsigned rgb = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetPropA(window, "color")));
      // Converts 0xRRGGBB into RGB's argument order: for 0x3366CC, red is 0x33, green 0x66, blue
      // 0xCC.
      HBRUSH brush = CreateSolidBrush(RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    // The property must be removed before the window is gone.
    if (message == WM_NCDESTROY) RemovePropA(window, "color");
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HWND window_ = nullptr;
};

// The depth CaptureRegion is expected to write, read from the screen DC.
int DisplayBitsPerPixel() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return bits;
}

// True when every pixel of a 32-bit picture shows the colour (the unused fourth byte aside).
::testing::AssertionResult AllPixelsAre(const std::string& picture, unsigned rgb) {
  if (ReadLe16(picture, kPictureFileHeaderSize + kInfoBitCountOffset) != 32) {
    return ::testing::AssertionFailure() << "not a 32-bit picture";
  }
  // Pixel rows start at the offset stored at byte 10 of the picture, not directly after the
  // headers.
  const std::size_t offset = ReadLe32(picture, 10);
  for (std::size_t pos = offset; pos + 4 <= picture.size(); pos += 4) {
    // Pixels are stored blue, green, red, so assembling low byte first gives 0xRRGGBB: 0x3366CC
    // arrives as CC 66 33.
    const unsigned pixel = static_cast<unsigned char>(picture[pos]) |
                           (static_cast<unsigned char>(picture[pos + 1]) << 8) |
                           (static_cast<unsigned char>(picture[pos + 2]) << 16);
    if (pixel != rgb) {
      return ::testing::AssertionFailure() << "pixel at byte " << pos << " is " << std::hex << pixel << ", not " << rgb;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(CaptureRegion, OwnWindowGivesThePictureLayoutAtTheDisplayDepth) {
  PaintedWindow window(40, 600, 500, 120, 0x3366CC);
  const int bits = DisplayBitsPerPixel();

  const std::string picture = CaptureRegion(window.get(), 20, 10, 400, 50);

  const std::uint32_t imageSize = static_cast<std::uint32_t>(DibImageSize(400, 50, static_cast<std::uint16_t>(bits)));
  // The 58-byte header is the 14-byte file header plus the 44-byte info block that byte 14
  // records.
  ASSERT_EQ(picture.size(), 58u + imageSize);
  EXPECT_EQ(picture.substr(0, 2), "BM");
  EXPECT_EQ(ReadLe32(picture, 2), 58u + imageSize);
  EXPECT_EQ(ReadLe32(picture, 6), 0u);
  EXPECT_EQ(ReadLe32(picture, 10), 58u);
  EXPECT_EQ(ReadLe32(picture, 14), 44u);
  EXPECT_EQ(ReadLe32(picture, 18), 400u);
  EXPECT_EQ(ReadLe32(picture, 22), 50u);  // positive: bottom-up rows
  EXPECT_EQ(ReadLe16(picture, 26), 1u);
  EXPECT_EQ(ReadLe16(picture, 28), static_cast<std::uint16_t>(bits));
  EXPECT_EQ(ReadLe32(picture, 30), 0u);
  EXPECT_EQ(ReadLe32(picture, 34), imageSize);
  EXPECT_EQ(ReadLe32(picture, 54), 0u);
  // At 32 bits, 400 × 50 pixels × 4 bytes = 80000 bytes of rows, plus the 58-byte header, gives
  // 80058.
  if (bits == 32) {
    EXPECT_EQ(picture.size(), 80058u);
    EXPECT_TRUE(AllPixelsAre(picture, 0x3366CC));
  }
}

TEST(CaptureRegion, SizeBelowOneStandsForTheClientArea) {
  PaintedWindow window(40, 600, 300, 90, 0x20A040);
  RECT client;
  GetClientRect(window.get(), &client);

  // Both a width of 0 and a height of -5 are below one, so each falls back to the matching
  // client-area dimension.
  const std::string picture = CaptureRegion(window.get(), 0, 0, 0, -5);

  EXPECT_EQ(ReadLe32(picture, 18), static_cast<std::uint32_t>(client.right));
  EXPECT_EQ(ReadLe32(picture, 22), static_cast<std::uint32_t>(client.bottom));
  EXPECT_TRUE(AllPixelsAre(picture, 0x20A040));
}

TEST(CaptureRegion, SamePixelsHashAlikeAndChangedPixelsDiffer) {
  PaintedWindow window(40, 600, 500, 120, 0x808080);
  const std::string first = Md5Hex(CaptureRegion(window.get(), 20, 10, 400, 50));
  const std::string again = Md5Hex(CaptureRegion(window.get(), 20, 10, 400, 50));
  // The colour differs from 0x808080 in its blue byte alone, so the hashes must notice a one-unit
  // change.
  window.SetColor(0x808081);
  ASSERT_TRUE(standin::WaitUntil([&] { return standin::ClientPixel(window.get(), 5, 5) == 0x808081u; }));
  const std::string changed = Md5Hex(CaptureRegion(window.get(), 20, 10, 400, 50));

  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, changed);
}

TEST(CaptureRegion, WindowsThatCannotRenderGiveNoBytes) {
  // A handle that was valid and then destroyed, which differs from a null handle.
  HWND closed = CreateWindowExA(0, "STATIC", "gone", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(closed, nullptr);
  DestroyWindow(closed);

  EXPECT_TRUE(CaptureRegion(nullptr, 315, 5, 400, 50).empty());
  EXPECT_TRUE(CaptureRegion(closed, 315, 5, 400, 50).empty());
  // Zero sizes would ask for the client area, but a closed window still gives no bytes.
  EXPECT_TRUE(CaptureRegion(closed, 0, 0, 0, 0).empty());
}

// Another process's window, as the tracker captures a messenger's chat window.
TEST(CaptureRegion, StandinWindowOfAnotherProcessShowsItsPixels) {
  standin::TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  standin::Options options;
  options.x = 20;
  options.y = 40;
  options.color = 0xC04020;
  options.plain = true;  // its colour only, so every pixel can be checked
  standin::Process wechat;
  ASSERT_TRUE(wechat.Start(folder.path(), options));

  const std::string picture = CaptureRegion(wechat.window(), 315, 5, 400, 50);
  const std::string hash = Md5Hex(picture);
  const std::string again = Md5Hex(CaptureRegion(wechat.window(), 315, 5, 400, 50));
  // The dot at (500, 30) falls inside the captured region, which starts at x 315 and y 5.
  ASSERT_TRUE(wechat.SetDot(500, 30, 0xC04021));
  const std::string withDot = Md5Hex(CaptureRegion(wechat.window(), 315, 5, 400, 50));
  ASSERT_TRUE(wechat.SetColor(0x2040C0));
  const std::string recoloured = Md5Hex(CaptureRegion(wechat.window(), 315, 5, 400, 50));
  ASSERT_TRUE(wechat.SetColor(0xC04020));
  const std::string restored = Md5Hex(CaptureRegion(wechat.window(), 315, 5, 400, 50));

  ASSERT_EQ(picture.size(), 58u + DibImageSize(400, 50, static_cast<std::uint16_t>(DisplayBitsPerPixel())));
  if (DisplayBitsPerPixel() == 32) {
    EXPECT_TRUE(AllPixelsAre(picture, 0xC04020));
  }
  EXPECT_EQ(hash, again);
  EXPECT_NE(hash, withDot);  // one pixel of the 20000 is another contact
  EXPECT_NE(hash, recoloured);
  // Restoring the colour restores the hash, so the capture depends only on the pixels and not on
  // when it was taken.
  EXPECT_EQ(hash, restored);

  const HWND window = wechat.window();
  wechat.Stop();
  EXPECT_TRUE(CaptureRegion(window, 315, 5, 400, 50).empty());
}

TEST(RegionPictureBox, ShowsACaptureAndEmptiesForNoBytes) {
  PaintedWindow window(40, 600, 500, 120, 0x112233);
  HWND box = CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_BITMAP, 0, 0, 10, 10, window.get(), nullptr, nullptr,
                             nullptr);
  ASSERT_NE(box, nullptr);

  ShowRegionPicture(box, CaptureRegion(window.get(), 20, 10, 400, 50));
  // STM_GETIMAGE returns the bitmap the box currently shows, which ShowRegionPicture put there.
  const HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(shown, nullptr);
  BITMAP description = {};
  ASSERT_EQ(GetObjectA(shown, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmWidth, 400);
  EXPECT_EQ(description.bmHeight, 50);

  ShowRegionPicture(box, std::string());
  EXPECT_EQ(SendMessageA(box, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  // GetObjectType returns 0 for a handle that no longer names an object, so the earlier bitmap was
  // freed rather than leaked.
  EXPECT_EQ(GetObjectType(shown), 0u);  // the replaced bitmap was deleted
}

TEST(RegionPictureBox, PicturesACaptureCannotHaveMadeGiveNoBitmap) {
  std::string block = NewInfoBlock();
  WriteLe32(block, kInfoWidthOffset, 4);
  WriteLe32(block, kInfoHeightOffset, 2);
  WriteLe16(block, kInfoPlanesOffset, 1);
  WriteLe16(block, kInfoBitCountOffset, 32);
  // A 4 × 2 picture at 32 bits needs 4 × 2 × 4 = 32 bytes, which matches the 32 pixel bytes passed
  // below.
  WriteLe32(block, kInfoImageSizeOffset, 32);
  const std::string good = BuildRegionPicture(block, std::string(32, '\x7F'));
  std::string eightBit = block;
  WriteLe16(eightBit, kInfoBitCountOffset, 8);
  std::string bitFields = block;
  // A compression value of 3 is bit-field masks, which a capture never writes.
  WriteLe32(bitFields, kInfoCompressionOffset, 3);
  std::string badOffset = good;
  // An offset near the 32-bit limit points past the end and could overflow when added to a size.
  WriteLe32(badOffset, 10, 0xFFFFFFF0u);

  HBITMAP made = RegionPictureToBitmap(good);
  EXPECT_NE(made, nullptr);
  if (made) DeleteObject(made);
  const std::string bad[] = {
      std::string(),
      good.substr(0, 57),
      good.substr(0, good.size() - 1),  // one pixel byte short of the rows
      BuildRegionPicture(eightBit, std::string(32, '\0')),
      BuildRegionPicture(bitFields, std::string(32, '\0')),
      badOffset,
  };
  for (const std::string& picture : bad) {
    HBITMAP bitmap = RegionPictureToBitmap(picture);
    EXPECT_EQ(bitmap, nullptr) << "picture of " << picture.size() << " bytes";
    // A bitmap returned by mistake is still deleted, so one failing case does not leak a GDI
    // object.
    if (bitmap) DeleteObject(bitmap);
  }
}

}  // namespace
