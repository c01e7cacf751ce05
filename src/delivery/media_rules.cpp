#include "delivery/media_rules.h"

#include "library/listing_rules.h"
#include "library/search_rules.h"

std::string DialogFilterBytes(const std::string& filter) {
  std::string bytes;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = filter.find('|', start);
    bytes.append(filter, start, bar == std::string::npos ? std::string::npos : bar - start);
    bytes.push_back('\0');
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  bytes.push_back('\0');
  return bytes;
}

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
