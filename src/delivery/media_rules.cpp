#include "delivery/media_rules.h"

#include "common/file_names.h"

std::string MediaExtensionOf(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  for (const char* accepted : kMediaExtensions) {
    if (extension == accepted) return extension;
  }
  return std::string();
}

std::string MediaTargetPath(const std::string& appDir, const std::string& title, const std::string& sourcePath) {
  if (title.empty() || sourcePath.empty()) return std::string();
  const std::string extension = MediaExtensionOf(sourcePath);
  if (extension.empty() || !IsPlainFileTitle(title)) return std::string();
  return appDir + "\\资源\\图片\\" + title + extension;
}
