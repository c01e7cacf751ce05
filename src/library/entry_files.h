#pragma once
// Writing and deleting the files of library entries.
#include <string>

// What saving a typed text under a title would meet.
enum class TextSave {
  kMissingInput,  // the title or the content is empty
  kRefused,       // the title is no plain file name, or a folder has its name: nothing may be written
  kNew,           // no file of that title yet
  kExisting,      // a file of that title exists: overwrite only when the user agrees
};

TextSave CheckTextSave(const std::string& resourceDir, const std::string& title, const std::string& content);

// Writes `content` (code page 936) as UTF-8 without a byte-order mark into the text entry's file,
// created or emptied first. False when the file could not be written.
bool WriteTextEntry(const std::string& resourceDir, const std::string& title, const std::string& content);

// Moves the entry's file, given by its real path (RealPathOf the entry), into the Recycle Bin,
// so a delete can be undone there; false for an empty path or a file that could not be moved.
bool DeleteEntryFile(const std::wstring& path);
