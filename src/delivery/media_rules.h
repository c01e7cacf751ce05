#pragma once
// Rules of the media import: which chosen files are taken, where their copies go, and the filter
// of the open-file dialog. Texts are code page 936 byte strings.
#include <string>

inline constexpr char kChooseFileTitle[] = "选择文件";
inline constexpr char kMediaFilter[] = "图片或视频(*.jpg/gif/png/bmp/mp4)|*.jpg;*.gif;*.png;*.bmp;*.mp4";
inline constexpr char kDuplicateTitleMessage[] = "标题文件已重复请修改保存标题";

// The extensions a chosen file may have, in the order the save tests them, in any letter case.
inline constexpr const char* kMediaExtensions[] = {".bmp", ".gif", ".jpg", ".png", ".mp4"};

// The accepted extension of `path` (its PathFindExtensionA extension, ASCII letter case ignored),
// spelt in small letters (".jpg" for "IMG_0001.JPG"), or an empty text when it has none of the five.
std::string MediaExtensionOf(const std::string& path);

// Where the file at `sourcePath` is copied when saved under `title`: appDir + "\资源\图片\" +
// title + the extension in small letters, pictures and videos alike. Empty when nothing may be copied: an empty title
// or source, an extension that is not accepted, or a title that is no plain file name (it could
// otherwise reach outside the picture folder).
std::string MediaTargetPath(const std::string& appDir, const std::string& title, const std::string& sourcePath);
