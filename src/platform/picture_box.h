#pragma once
// A captured region picture shown in a static picture box (SS_BITMAP) of a window.
#include <windows.h>

#include <string>

// A bitmap of the picture's pixels; null for empty bytes or a picture this program cannot have
// made (unknown format, pixels shorter than the rows need). The caller owns the bitmap.
HBITMAP RegionPictureToBitmap(const std::string& picture);

// Shows the picture in the box, or empties the box for empty bytes. The box's previous bitmap is
// deleted.
void ShowRegionPicture(HWND pictureBox, const std::string& picture);
