// MakeProfileDb.exe <path>: creates a new, empty profile database at the path. It never
// overwrites: whatever already stands there is left exactly as it is.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/text_convert.h"
#include "store/profile_store.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: MakeProfileDb.exe <path>\n");
    return 2;
  }
  const std::string path = argv[1];
  if (GetFileAttributesW(GbkToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
    std::fprintf(stderr, "MakeProfileDb: %s already exists; it was left unchanged\n", path.c_str());
    return 1;
  }
  if (!CreateProfileDatabase(path)) {
    std::fprintf(stderr, "MakeProfileDb: cannot create %s\n", path.c_str());
    return 1;
  }
  return 0;
}
