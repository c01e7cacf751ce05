#include "store/statements.h"

// A quote is a single byte in code page 936 (trail bytes start at 0x40), so doubling it byte by
// byte never splits a character.
std::string QuoteSqlValue(const std::string& value) {
  std::string quoted;
  quoted.reserve(value.size() + 2);
  for (char c : value) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted;
}

std::string InsertStatement(const std::string& table, const std::string& field, const std::string& value) {
  return "insert into " + table + " (" + field + ") values ('" + QuoteSqlValue(value) + "')";
}

std::string UpdateStatement(const std::string& table, const std::string& field, const std::string& keyField,
                            const std::string& keyValue, const std::string& value) {
  return "update " + table + " set " + field + " ='" + QuoteSqlValue(value) + "' where " + keyField + " ='" +
         QuoteSqlValue(keyValue) + "'";
}

std::string SelectStatement(const std::string& table, const std::string& keyField, const std::string& keyValue) {
  return "select * from " + table + " where " + keyField + "='" + QuoteSqlValue(keyValue) + "'";
}
