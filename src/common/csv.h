#pragma once
// Comma-separated tables as RFC 4180 writes them. Works on bytes: the special characters (comma,
// quote, CR, LF and the formula marks) are ASCII, and none of them is a trail byte of code page
// 936, so a table can be built from code page 936 texts and converted whole afterwards.
#include <cstddef>
#include <string>

// Whether a spreadsheet would run the value as a formula: it starts with =, +, - or @.
bool LooksLikeFormula(const std::string& value);

// Appends one field: a value that looks like a formula gets a leading ' (so a spreadsheet shows
// it as text); a field holding a comma, quote, CR or LF stands in quotes, its quotes doubled.
void AppendCsvField(std::string& out, const std::string& value);

// Appends one record: the fields joined by commas, ended by CR LF.
void AppendCsvRecord(std::string& out, const std::string* fields, std::size_t count);

// The byte-order mark that tells spreadsheet programs a file is UTF-8.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
