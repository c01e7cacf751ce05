#pragma once
// A file written piece by piece under a temporary name in its final folder, and moved to its final
// name only once it is whole: a failure (or giving up) never leaves a half-written file behind.
// Paths are code page 936 texts.
#include <memory>
#include <string>

class ReplacingFile {
 public:
  ReplacingFile();
  // A file that was not finished is closed and removed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates an empty temporary file in the folder of `finalPath`; false when the folder cannot be
  // written (or does not exist).
  bool Create(const std::string& finalPath);
  // Appends the bytes; false when not all of them were written (the file is then given up).
  bool Write(const std::string& bytes);
  // Closes the file and moves it to the final path, replacing a file there; false (and the
  // temporary file removed) when it cannot be moved.
  bool Finish();
  // Closes and removes the temporary file.
  void GiveUp();

 private:
  struct OpenFile;                 // the temporary file's handle, in its holder
  std::unique_ptr<OpenFile> file_;  // null when no file is open
  std::wstring temporaryPath_;
  std::wstring finalPath_;
};
