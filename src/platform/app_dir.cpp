#include "platform/app_dir.h"

#include <windows.h>

std::string AppDir() {
  // Paths may be longer than MAX_PATH; grow until the name fits.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ResourceDir() { return ResourceDirOf(AppDir()); }

std::string ResourceDirOf(const std::string& appDir) { return appDir + "\\资源"; }
