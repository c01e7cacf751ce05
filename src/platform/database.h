#pragma once
// Database access for the ProfileStore. Statements and values are code page 936 texts; they cross
// into the engine as UTF-8 and come back converted. One connection per process.
#include <string>

// Opens an existing profile database. Never creates a file. False when the file is missing,
// cannot be opened, or is not a database this program can read.
// Only an SQLite file (its header "SQLite format 3\0") is read; any other file, such as a Jet
// database, counts as one that cannot be opened. So does a file that can only be read.
bool DbOpen(const std::string& path);
void DbClose();
bool DbIsOpen();

// Runs one statement; true when it ran without error.
bool DbExecute(const std::string& statement);

// Runs a query and reads the named field of its first row.
struct DbFieldResult {
  bool ran = false;     // the statement could be run
  bool hasRow = false;  // it returned at least one row
  bool readOk = false;  // the field's value could be read (false for an unknown field name)
  std::string value;    // the value as text; empty for NULL
};
DbFieldResult DbQueryFirstRowField(const std::string& query, const std::string& field);

// Creates a new, empty profile database at `path` with its profile table. Refuses (false) when
// anything already exists at that path.
bool DbCreateProfileDatabase(const std::string& path);

// Every statement handed to the engine is reported here first (tests count and inspect them).
// That is each statement given to DbExecute or DbQueryFirstRowField, also one that then fails
// (no open database, a text that cannot cross as UTF-8, more than one statement). A null
// observer stops the reports.
using DbStatementObserver = void (*)(const std::string& statement);
void DbSetStatementObserver(DbStatementObserver observer);
