/*
 * Tells an entry's kind from its file extension alone.
 */
#include "common/library_entry.h"

#include "common/file_names.h"

std::string KindOf(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  if (extension == ".txt") return kKindText;
  // ".Mp4" and other mixed cases fall through to picture.
  if (extension == ".mp4" || extension == ".MP4") return kKindVideo;
  return kKindPicture;
}
