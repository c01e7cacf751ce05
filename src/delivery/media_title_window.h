#pragma once
// The MediaTitleWindow ("图片视频保存标题"): asks for the title under which the file chosen for
// import is copied into the picture folder. Each showing is a new window with an empty title box,
// and the chosen file goes with it.
#include <windows.h>

#include <string>

enum class MediaTitleControl {
  Label,     // 透明标签1 "保存的标题："
  TitleBox,  // 标题_编辑框: Enter saves, as the button does
  Save,      // 保存_图片视频按钮 "保存"
};

// Creates and shows a new window owned by `owner`, not modal, for copying `sourcePath` into the
// picture folder under `appDir`. Null on failure.
HWND CreateMediaTitleWindow(HWND owner, const std::string& appDir, const std::string& sourcePath);

// Shows a new window as a modal one over `owner` (disabled meanwhile) and returns when it has
// been destroyed: true when a file was copied. A WM_QUIT that arrives meanwhile closes it and is
// passed on to the caller's loop.
bool RunMediaTitleWindow(HWND owner, const std::string& appDir, const std::string& sourcePath);

HWND MediaTitleControlWindow(HWND window, MediaTitleControl control);

// The file the window was shown for (empty for a window that is none).
std::string MediaTitleSourcePath(HWND window);

enum class MediaSaveResult {
  kNothing,     // no target: empty title or path, extension not accepted, title not a plain name
  kDuplicate,   // a file or folder of the target's name exists: nothing copied
  kCopied,      // the file was copied
  kCopyFailed,  // the copy was tried and failed (the source has gone, for instance)
};

// Copies `sourcePath` to MediaTargetPath(appDir, title, sourcePath) unless that names nothing or
// something that exists.
MediaSaveResult SaveMediaCopy(const std::string& appDir, const std::string& title, const std::string& sourcePath);

// The save of a MediaTitleWindow, run by its button and by Enter in its title box: SaveMediaCopy
// of the title box's text and the chosen file. A duplicate shows "标题文件已重复请修改保存标题" and
// the window stays open; a copy, made or failed, destroys the window.
void SaveTitledMedia(HWND window);
