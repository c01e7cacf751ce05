/*
 * Each TempFolder owns a uniquely named directory from construction until destruction, when it
 * deletes the directory's whole tree depth-first. The file helpers write or read a whole file in
 * one call. PumpUntil alternates between PumpMessagesOnce, a check of the caller's condition and a
 * short wait for new input, until the condition holds or a deadline passes. ReadBitmap converts
 * any bitmap to top-down 32-bit pixels.
 */
#pragma once
// Small helpers of the in-process Windows tests: temporary folders, files, waits on conditions,
// and reading a bitmap's pixels.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/message_pump.h"

namespace winhelp {

// A fresh folder under the temporary directory, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    static unsigned counter = 0;
    // The process id, a counter shared by all instances and the tick count together keep two
    // folders made within one tick apart.
    path_ = std::string(base) + "chatdock-delivery-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter) + "-" + std::to_string(GetTickCount());
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TempFolder() { Remove(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  // Failures are ignored, so anything that cannot be deleted is silently left behind.
  static void Remove(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const std::string full = folder + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(full);
        } else {
          // Clearing the read-only attribute first keeps DeleteFileA from refusing such files.
          SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(full.c_str());
        }
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
  }
  std::string path_;
};

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // An empty string skips WriteFile: written stays 0, which equals the size 0, so an empty file
  // counts as success.
  const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

inline std::string ReadFileBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // A missing file gives the same empty string as an empty file.
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Dispatches messages until `done` holds or `timeoutMs` ran out; whether it held.
inline bool PumpUntil(const std::function<bool()>& done, unsigned timeoutMs = 5000) {
  // For example, a tick of 1000 and the default timeout give a deadline of 6000.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    PumpMessagesOnce();
    // The condition is checked after the pump, so with a timeout of 0 it still gets one pump and
    // one check.
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // Sleeps up to 10 ms but wakes early when input arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // rows from the top
};

// The bitmap's size and its pixels as 32-bit BGRA.
inline BitmapPixels ReadBitmap(HBITMAP bitmap) {
  BitmapPixels result;
  BITMAP info = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return result;
  result.width = info.bmWidth;
  result.height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = result.width;
  // A negative height asks GetDIBits for top-down rows, whatever the source's orientation.
  format.bmiHeader.biHeight = -result.height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  // Four bytes per pixel: a 3x2 bitmap needs 24 bytes.
  result.bgra.assign(static_cast<std::size_t>(result.width) * result.height * 4, 0);
  HDC screen = GetDC(nullptr);
  // The result of GetDIBits is not checked, so on failure the pixels stay zero.
  GetDIBits(screen, bitmap, 0, result.height, result.bgra.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return result;
}

// Seconds since some fixed moment, finely.
inline double Now() {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace winhelp
