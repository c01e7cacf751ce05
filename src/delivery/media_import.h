#pragma once
// MediaImport: a picture or video chosen in the open-file dialog is copied into the library's
// picture folder under a title asked for in the MediaTitleWindow.
#include <string>

#include "platform/window_handle.h"

// The open-file dialog "选择文件" (owned by `dialogOwner`, the picture and video filter), then, when
// a file was chosen, the MediaTitleWindow shown modally over `titleOwner` until it has closed.
// True when a file was copied into the library.
bool ImportMedia(WindowHandle dialogOwner, WindowHandle titleOwner, const std::string& appDir);
