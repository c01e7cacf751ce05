#pragma once
// The statements of the ProfileStore, built by plain concatenation of code page 936 texts.
// Table and field names are the callers' fixed names; values stand between single quotes with
// every quote inside them doubled, so no value can end its literal or change the statement.
#include <string>

// The value with each ' doubled (''), ready to stand between single quotes.
std::string QuoteSqlValue(const std::string& value);

// insert into T (F) values ('V')
std::string InsertStatement(const std::string& table, const std::string& field, const std::string& value);

// update T set F ='V' where K ='KV'
std::string UpdateStatement(const std::string& table, const std::string& field, const std::string& keyField,
                            const std::string& keyValue, const std::string& value);

// select * from T where K='KV'
std::string SelectStatement(const std::string& table, const std::string& keyField, const std::string& keyValue);
