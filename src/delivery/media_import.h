#pragma once
// MediaImport: a picture or video chosen in the open-file dialog is copied into the library's
// picture folder under a title asked for in the MediaTitleWindow.

// The click on 按钮_添加图片或视频: the open-file dialog "选择文件" (owned by the ProfileWindow,
// the picture and video filter), its result kept in g_state.pendingMediaPath, and, when a file
// was chosen, the MediaTitleWindow shown modally over the QuickInputWindow until it has closed.
void ImportMedia();
