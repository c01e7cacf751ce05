/*
 * Builds CSV text in a caller-owned string. AppendCsvRecord sends each field through
 * AppendCsvField, which adds the formula guard and quotes a field only when it holds a comma,
 * quote, CR or LF.
 */
#include "common/csv.h"

bool LooksLikeFormula(const std::string& value) {
  if (value.empty()) return false;
  const char first = value[0];
  return first == '=' || first == '+' || first == '-' || first == '@';
}

void AppendCsvField(std::string& out, const std::string& value) {
  const char* guard = LooksLikeFormula(value) ? "'" : "";
  if (value.find_first_of(",\"\r\n") == std::string::npos) {
    out += guard;
    out += value;
    return;
  }
  out += '"';
  // The guard goes inside the quotes, so =a,b is written as "'=a,b".
  out += guard;
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvRecord(std::string& out, const std::string* fields, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    AppendCsvField(out, fields[i]);
  }
  out += "\r\n";
}
