/*
 * Decides which chosen files may be imported and builds the path each copy goes to.
 */
#include "delivery/media_rules.h"

#include "common/file_names.h"
#include "common/gbk_text.h"

std::string MediaExtensionOf(const std::string& path) {
  // Cameras name their pictures IMG_0001.JPG: the letter case of the extension does not matter.
  const std::string extension = FoldAsciiCase(ExtensionOf(path));
  for (const char* accepted : kMediaExtensions) {
    // Returns the list's own spelling, so ".JPG" comes back as ".jpg".
    if (extension == accepted) return accepted;
  }
  return std::string();
}

std::string MediaTargetPath(const std::string& appDir, const std::string& title, const std::string& sourcePath) {
  if (title.empty() || sourcePath.empty()) return std::string();
  const std::string extension = MediaExtensionOf(sourcePath);
  if (extension.empty() || !IsPlainFileTitle(title)) return std::string();
  // For appDir "C:\App", title "cat" and source "x.PNG", the result is "C:\App\资源\图片\cat.png".
  return appDir + "\\资源\\图片\\" + title + extension;
}
