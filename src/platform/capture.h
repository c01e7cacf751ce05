#pragma once
// Screen capture for the screenshot identification: a rectangle of a window's client area as a
// complete BMP file image in memory (the region picture of tracking/region_picture.h).
#include <windows.h>

#include <string>

// The region at (x, y) from the client area's top-left corner, width by height pixels (below 1:
// the client area's full width or height). Empty bytes when the window cannot render itself
// (null or closed window). On Windows the window paints itself with PrintWindow; under Wine,
// where PrintWindow leaves another process's window black, its pixels come from its window DC.
std::string CaptureRegion(HWND window, int x, int y, int width, int height);

// A bitmap of the picture's pixels for a picture box; null for empty bytes or a picture this
// program cannot have made (unknown format, pixels shorter than the rows need).
HBITMAP RegionPictureToBitmap(const std::string& picture);

// Shows the picture in a static picture box (SS_BITMAP), or empties the box for empty bytes.
// The box's previous bitmap is deleted.
void ShowRegionPicture(HWND pictureBox, const std::string& picture);
