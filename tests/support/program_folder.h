#pragma once
// A program folder for runs of ChatDock.exe started from outside (end-to-end tests, benchmarks):
// a copy of ChatDock.exe and its resource folders under the temporary directory.
#include <string>

#include "support/files.h"

namespace support {

// A copy of ChatDock.exe and its resource folders 资源\文本, 资源\图片, 资源\视频 and, unless
// asked not to, a fresh profile database 资源\用户画像.mdb.
class ProgramFolder {
 public:
  explicit ProgramFolder(bool withDatabase = true);
  bool ok() const { return ok_; }
  const std::string& path() const { return folder_.path(); }
  std::string exePath() const { return path() + "\\ChatDock.exe"; }
  std::string resourceDir() const { return path() + "\\资源"; }
  std::string databasePath() const { return resourceDir() + "\\用户画像.mdb"; }
  std::string textDir() const { return resourceDir() + "\\文本"; }
  std::string pictureDir() const { return resourceDir() + "\\图片"; }
  std::string videoDir() const { return resourceDir() + "\\视频"; }

 private:
  TempFolder folder_{"chatdock-e2e"};
  bool ok_ = false;
};

}  // namespace support
