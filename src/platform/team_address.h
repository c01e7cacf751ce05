#pragma once
// How a team's PostgreSQL server is named: on the command line of the tools, and in the first
// line of the file that makes the program use it.
#include <string>

// Whether a text names a PostgreSQL server rather than a file: a postgresql:// URI, or a libpq
// connection string ("host=… dbname=…"). A path with "=" in it has more than a keyword before it.
bool LooksLikeConnectionString(const std::string& text);

// The first line of the server file's bytes, trailing blanks dropped. A leading UTF-8 mark (as
// Notepad writes one) is dropped and tells that the line is UTF-8; otherwise it is code page 936.
std::string FirstLineOfServerFile(const std::string& bytes, bool* utf8);
