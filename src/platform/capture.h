#pragma once
// Screen capture for the screenshot identification: a rectangle of a window's client area as a
// complete BMP file image in memory (the region picture of platform/region_picture.h).
#include <string>

#include "platform/window_handle.h"

// The region at (x, y) from the client area's top-left corner, width by height pixels (below 1:
// the client area's full width or height). Empty bytes when the window cannot render itself
// (null or closed window). On Windows the window paints itself with PrintWindow; under Wine,
// where PrintWindow leaves another process's window black, its pixels come from its window DC.
std::string CaptureRegion(WindowHandle window, int x, int y, int width, int height);
