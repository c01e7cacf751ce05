#pragma once
// The two engines behind platform/database.h. DbOpen picks one by the file's first bytes; the
// rest of the program sees only the Db* functions. Each engine keeps one connection.
#include <string>
#include <vector>

#include "platform/database.h"

// SQLite files, the program's own databases.
namespace sqlite_engine {
bool Open(const std::string& path);
void Close();
bool UseWriteAheadLog();
bool IsOpen();
bool Execute(const std::string& statement);
DbFieldResult QueryFirstRowField(const std::string& query, const std::string& field);
bool ForEachRow(const std::string& query, const std::vector<std::string>& fields, const DbRowVisitor& visit);
bool BackUpTo(const std::string& path);
bool LastFailureMayPass();
DbUniqueness ColumnUniqueness(const std::string& table, const std::string& column);
}  // namespace sqlite_engine

// Jet databases of earlier installations, through ADO and the Jet 4.0 OLE DB provider. COM must
// be initialised on the calling thread.
namespace ado_engine {
bool Open(const std::string& path);
void Close();
bool IsOpen();
bool Execute(const std::string& statement);
DbFieldResult QueryFirstRowField(const std::string& query, const std::string& field);
bool ForEachRow(const std::string& query, const std::vector<std::string>& fields, const DbRowVisitor& visit);
}  // namespace ado_engine
