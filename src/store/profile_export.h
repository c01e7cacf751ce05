#pragma once
// 导出表格: every stored profile into a table that spreadsheet programs open as it is. The file is
// UTF-8 with a byte-order mark; a header row with the field names comes first, then one record per
// profile (RFC 4180, notes keep their line breaks inside quotes); a value that looks like a
// formula is written with a leading '. The file is written under a temporary name and put in
// place at the end, so an export that fails leaves no file behind.
#include <cstddef>
#include <functional>
#include <string>

enum class ExportResult {
  kDone,
  kStoreUnreadable,   // the profiles could not be read
  kFolderUnwritable,  // the file could not be created or written in its folder
  kFileNotReplaced,   // the file was written but could not take the chosen name
};

// The name the save dialog proposes for the day: "用户画像-2026-12-12.csv".
std::string DefaultExportFileName(int year, int month, int day);

// Told now and then how many profiles have been written, out of how many.
using ExportProgress = std::function<void(std::size_t written, std::size_t total)>;

// Writes every profile of the open store to `path`, replacing a file there.
ExportResult ExportProfiles(const std::string& path, const ExportProgress& progress = nullptr);
