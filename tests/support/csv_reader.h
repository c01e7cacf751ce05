#pragma once
// Reads a comma-separated table as RFC 4180 defines it, independently of the program's writer:
// records end at CR LF (or LF) outside quotes; a quoted field may hold commas, line breaks and
// doubled quotes. Used to check exported tables field by field.
#include <string>
#include <vector>

namespace support {

struct CsvTable {
  bool ok = false;  // false for a quote left open or text glued to a closing quote
  std::vector<std::vector<std::string>> records;
};

inline CsvTable ParseCsv(const std::string& text) {
  CsvTable table;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;       // inside a quoted field
  bool afterQuote = false;   // a quoted field just closed
  bool fieldStarted = false;
  auto endField = [&] {
    record.push_back(field);
    field.clear();
    afterQuote = false;
    fieldStarted = false;
  };
  auto endRecord = [&] {
    endField();
    table.records.push_back(record);
    record.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
        afterQuote = true;
      }
      continue;
    }
    if (c == ',') {
      endField();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      endRecord();
      ++i;
    } else if (c == '\n') {
      endRecord();
    } else if (c == '"' && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else {
      if (afterQuote || c == '"') return table;  // not RFC 4180
      field += c;
      fieldStarted = true;
    }
  }
  if (quoted) return table;
  if (fieldStarted || afterQuote || !record.empty()) endRecord();
  table.ok = true;
  return table;
}

}  // namespace support
