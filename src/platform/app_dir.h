#pragma once
// AppDir: the executable's directory without a trailing backslash; every path is built from it.
#include <string>

std::string AppDir();
std::string ResourceDir();  // AppDir + "\资源"

// The resource folder of a program folder: appDir + "\资源".
std::string ResourceDirOf(const std::string& appDir);
