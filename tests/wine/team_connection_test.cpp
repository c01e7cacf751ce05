// The PostgreSQL client library against the run's throwaway team server: connections are
// encrypted and check the server's certificate, texts travel as parameters, never as SQL.
#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/team_server.h"

namespace {

// PQfinish also has to run after a failed connection attempt, so even a refused Connect frees its
// libpq object when the pointer goes out of scope.
struct ConnectionCloser {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;

// Each result of PQexec or PQexecParams, failed ones included, is freed here once the Result goes
// out of scope.
struct ResultClearer {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultClearer>;

// Without a notice processor libpq writes the server's NOTICEs to stderr.
void IgnoreNotice(void*, const char*) {}

// The returned connection may be in a failed state; callers check PQstatus and read PQerrorMessage
// before using it.
Connection Connect(const support::TeamServer& server, const std::string& user,
                   const std::string& password, const std::string& caFile) {
  // Keys and values pair up by position and both end with nullptr; "verify-full" checks the
  // certificate chain against caFile and that the certificate names the host.
  const char* const keys[] = {"host",    "port",        "dbname",          "user",
                              "password", "sslmode",    "sslrootcert",     "client_encoding",
                              "connect_timeout", nullptr};
  const char* const values[] = {server.host.c_str(), server.port.c_str(), server.database.c_str(),
                                user.c_str(),        password.c_str(),    "verify-full",
                                caFile.c_str(),      "UTF8",              "10",
                                nullptr};
  // Passing 0 for expand_dbname takes dbname as a plain name rather than as a connection string.
  Connection connection(PQconnectdbParams(keys, values, 0));
  if (connection) PQsetNoticeProcessor(connection.get(), IgnoreNotice, nullptr);
  return connection;
}

Result Execute(PGconn* connection, const char* sql) { return Result(PQexec(connection, sql)); }

class TeamConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    auto found = support::TeamServerFromEnvironment();
    if (!found) GTEST_SKIP() << support::kNoTeamServer;
    server_ = *found;
  }
  support::TeamServer server_;
};

TEST_F(TeamConnection, HostileTextWrittenByOneAgentReadsBackExactlyForTheOther) {
  Connection writer = Connect(server_, server_.userA, server_.passwordA, server_.caFile);
  ASSERT_EQ(PQstatus(writer.get()), CONNECTION_OK) << PQerrorMessage(writer.get());
  EXPECT_EQ(PQsslInUse(writer.get()), 1);
  // PQexec runs both statements in one call; dropping first lets a rerun on the same server start
  // from an empty table.
  Result made = Execute(writer.get(), "DROP TABLE IF EXISTS x; CREATE TABLE x (note text)");
  ASSERT_EQ(PQresultStatus(made.get()), PGRES_COMMAND_OK) << PQerrorMessage(writer.get());

  const std::string text = u8"It's a \\ back\\slash, 中文 \"quoted\" and '); drop table x; --";
  const char* const params[] = {text.c_str()};
  // The null types, lengths and formats send $1 as NUL-terminated text whose type the server
  // infers; the final 0 asks for text results.
  Result inserted(PQexecParams(writer.get(), "INSERT INTO x (note) VALUES ($1)", 1, nullptr,
                               params, nullptr, nullptr, 0));
  ASSERT_EQ(PQresultStatus(inserted.get()), PGRES_COMMAND_OK) << PQerrorMessage(writer.get());

  // A second user reading through its own connection shows the value as stored, not as the
  // writer's session sees it.
  Connection reader = Connect(server_, server_.userB, server_.passwordB, server_.caFile);
  ASSERT_EQ(PQstatus(reader.get()), CONNECTION_OK) << PQerrorMessage(reader.get());
  Result rows(PQexecParams(reader.get(), "SELECT note FROM x WHERE note = $1", 1, nullptr,
                           params, nullptr, nullptr, 0));
  ASSERT_EQ(PQresultStatus(rows.get()), PGRES_TUPLES_OK) << PQerrorMessage(reader.get());
  ASSERT_EQ(PQntuples(rows.get()), 1);
  // The length from PQgetlength keeps the comparison exact over the whole value.
  EXPECT_EQ(std::string(PQgetvalue(rows.get(), 0, 0), PQgetlength(rows.get(), 0, 0)), text);
}

struct Refusal {
  const char* name;
  bool wrongPassword;
  bool otherCa;
  const char* because;
};

class TeamConnectionRefused : public TeamConnection,
                              public ::testing::WithParamInterface<Refusal> {};

TEST_P(TeamConnectionRefused, FailsWithAClearMessage) {
  const Refusal& refusal = GetParam();
  const std::string password = refusal.wrongPassword ? server_.passwordA + "x" : server_.passwordA;
  const std::string& caFile = refusal.otherCa ? server_.otherCaFile : server_.caFile;
  Connection connection = Connect(server_, server_.userA, password, caFile);
  // A refused connection still returns an object, which carries the error message checked below.
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(PQstatus(connection.get()), CONNECTION_BAD);
  const std::string message = PQerrorMessage(connection.get());
  EXPECT_NE(message.find(refusal.because), std::string::npos) << message;
}

const Refusal kRefusals[] = {
    {"WrongPassword", true, false, "password authentication failed"},
    {"ServerCertificateFromAnotherCa", false, true, "certificate verify failed"},
};

// Test names come from each case's name field, so names must contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TeamConnectionRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
