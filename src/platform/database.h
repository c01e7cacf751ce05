#pragma once
// Database access for the ProfileStore. Statements and values are code page 936 texts; they cross
// into the engine as UTF-8 (SQLite) or UTF-16 (ADO) and come back converted. One connection per
// process, whichever engine holds it.
#include <functional>
#include <string>
#include <vector>

// Opens an existing profile database. Never creates a file. False when the file is missing,
// cannot be opened, or is not a database this program can read.
// An SQLite file (its header "SQLite format 3\0") is read directly, unless it can only be read.
// A Jet database of an earlier installation (its header "\0\x01\0\0Standard Jet DB")
// is read through ADO and the Jet 4.0 OLE DB provider, which needs COM on the calling thread.
// Any other file counts as one that cannot be opened.
bool DbOpen(const std::string& path);
// Closing an SQLite database that runs with a write-ahead log folds the log back into the file
// first, so the database is one file again.
void DbClose();

// Makes the open SQLite database commit through a write-ahead log, synced in full at each commit:
// every commit is still on disk when its statement returns, at about a quarter of the cost of the
// rollback journal, but the log and its index lie beside the database while it is open. False
// (the rollback journal stays) for a Jet database or when the log cannot be used there.
bool DbUseWriteAheadLog();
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

// Runs a query and hands the named fields of each row, in order, to `visit` (NULL as empty
// text). True when every row was read and visited; `visit` returning false stops with false.
using DbRowVisitor = std::function<bool(const std::vector<std::string>& values)>;
bool DbForEachRow(const std::string& query, const std::vector<std::string>& fields, const DbRowVisitor& visit);

// Whether the last statement that failed met a lock of another connection or a passing I/O
// failure, so the same statement may succeed later (SQLite; never for the Jet engine, which
// cannot tell).
bool DbLastFailureMayPass();

// Whether a column of a table takes each value once (a unique index on it alone). The Jet engine
// cannot tell through ADO.
enum class DbUniqueness { kUnique, kNotUnique, kUnknown };
DbUniqueness DbColumnUniqueness(const std::string& table, const std::string& column);

// Copies the open SQLite database, as it is now, into a new file at `path` (the engine's online
// backup: other statements may run meanwhile). False for the Jet engine, when anything exists at
// `path`, or when the copy failed (the unfinished file is removed).
bool DbBackUpTo(const std::string& path);

// Creates a new SQLite database at `path` and runs `createStatement` in it. Refuses (false) when
// anything already exists at that path; a database that could not be completed is removed again.
bool DbCreateDatabase(const std::string& path, const std::string& createStatement);

// Every statement handed to the engine is reported here first (tests count and inspect them).
// That is each statement given to DbExecute, DbQueryFirstRowField or DbForEachRow, also one that then fails
// (no open database, a text that cannot cross as UTF-8, more than one statement). A null
// observer stops the reports.
using DbStatementObserver = void (*)(const std::string& statement);
void DbSetStatementObserver(DbStatementObserver observer);
