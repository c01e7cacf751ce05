/*
 * Wraps one libpq connection so that no call blocks: every wait is a select on the connection's
 * socket, bounded by a deadline from GetTickCount64. StartConnecting begins an asynchronous
 * connect. ContinueConnecting calls PQconnectPoll only when the socket is ready in the direction
 * the last poll asked for, and on OK switches the connection to non-blocking mode and marks it
 * ready. Run sends a parameterized statement, flushes it, reads all its results, and drops the
 * connection on a timeout or socket failure. TakeNotices reads pending input and collects
 * notifications from other backends.
 */
#include "platform/team_link.h"

#include <winsock2.h>
#include <windows.h>

#include <libpq-fe.h>

#include <cstdlib>

#include "platform/text_convert.h"

namespace {

struct ResultFree {
  void operator()(PGresult* result) const { PQclear(result); }
};
using ScopedResult = std::unique_ptr<PGresult, ResultFree>;

struct ConnectionFree {
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
using ScopedConnection = std::unique_ptr<PGconn, ConnectionFree>;

// Installed as the notice processor, so server notices are discarded instead of printed.
void IgnoreNotice(void*, const char*) {}

unsigned long long NowMs() { return GetTickCount64(); }

// Waits until the connection's socket can be read (or written), at most until `deadline`.
bool WaitForSocket(PGconn* connection, bool forWriting, unsigned long long deadline) {
  // PQsocket gives a negative value when there is no open socket, which counts as not ready.
  const int socket = PQsocket(connection);
  if (socket < 0) return false;
  const unsigned long long now = NowMs();
  // A deadline already past gives a zero timeout, so select only polls.
  const unsigned long long left = deadline > now ? deadline - now : 0;
  fd_set set;
  FD_ZERO(&set);
  FD_SET(static_cast<SOCKET>(socket), &set);
  // Windows tells a connection that was refused among the exceptions, not as writable.
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(static_cast<SOCKET>(socket), &failed);
  timeval wait = {static_cast<long>(left / 1000), static_cast<long>((left % 1000) * 1000)};
  // Windows ignores the first argument. A socket in the exception set also makes ready positive,
  // so a refused connect goes back to PQconnectPoll instead of waiting out the deadline.
  const int ready = select(0, forWriting ? nullptr : &set, forWriting ? &set : nullptr, &failed, &wait);
  return ready > 0;
}

}  // namespace

struct TeamLink::Parts {
  ScopedConnection connection;
  // Set only after PQconnectPoll reports OK and non-blocking mode is on; Drop clears it.
  bool ready = false;
  PostgresPollingStatusType polling = PGRES_POLLING_WRITING;  // what the connecting waits for
};

TeamLink::TeamLink() : parts_(std::make_unique<Parts>()) {}
TeamLink::~TeamLink() = default;

TeamLink::Progress TeamLink::StartConnecting(const std::string& connection) {
  Drop();
  const std::string utf8 = GbkToUtf8(connection);
  // Later keywords override what the text says: answers always come as UTF-8.
  const char* const keywords[] = {"dbname", "client_encoding", "application_name", nullptr};
  const char* const values[] = {utf8.c_str(), "UTF8", "ChatDock", nullptr};
  // The final 1 lets libpq expand the dbname value as a whole connection string or URI.
  parts_->connection.reset(PQconnectStartParams(keywords, values, 1));
  PGconn* started = parts_->connection.get();
  if (!started || PQstatus(started) == CONNECTION_BAD) {
    Drop();
    return Progress::kFailed;
  }
  PQsetNoticeProcessor(started, IgnoreNotice, nullptr);
  // A connect just started waits first for the socket to become writable.
  parts_->polling = PGRES_POLLING_WRITING;
  return Progress::kGoing;
}

TeamLink::Progress TeamLink::ContinueConnecting(int waitMs) {
  PGconn* connection = parts_->connection.get();
  if (!connection) return Progress::kFailed;
  if (parts_->ready) return Progress::kReady;
  // A waitMs of 0 or less sets the deadline to now, so the call only checks whether the socket is
  // already ready.
  const unsigned long long deadline = NowMs() + static_cast<unsigned long long>(waitMs > 0 ? waitMs : 0);
  // Only a socket that is ready is handed back to libpq, which then never waits.
  while (WaitForSocket(connection, parts_->polling == PGRES_POLLING_WRITING, deadline)) {
    parts_->polling = PQconnectPoll(connection);
    if (parts_->polling == PGRES_POLLING_FAILED) {
      Drop();
      return Progress::kFailed;
    }
    // Reading or writing: wait again, within the same deadline, in the direction libpq now asks
    // for.
    if (parts_->polling != PGRES_POLLING_OK) continue;
    if (PQsetnonblocking(connection, 1) != 0) {
      Drop();
      return Progress::kFailed;
    }
    parts_->ready = true;
    return Progress::kReady;
  }
  return Progress::kGoing;
}

bool TeamLink::Connect(const std::string& connection, int timeoutSeconds) {
  Progress progress = StartConnecting(connection);
  // Seconds become milliseconds, so 10 gives a 10000 ms wait.
  if (progress == Progress::kGoing) progress = ContinueConnecting(timeoutSeconds * 1000);
  if (progress != Progress::kReady) Drop();
  return progress == Progress::kReady;
}

// The status check catches a connection that libpq has found broken since it became ready.
bool TeamLink::IsReady() const { return parts_->ready && PQstatus(parts_->connection.get()) == CONNECTION_OK; }

void TeamLink::Drop() {
  parts_->connection.reset();
  parts_->ready = false;
}

TeamAnswer TeamLink::Run(const std::string& statement, const std::vector<std::string>& params, int budgetMs) {
  TeamAnswer answer;
  PGconn* connection = parts_->connection.get();
  if (!IsReady()) {
    answer.linkLost = true;
    return answer;
  }
  const unsigned long long deadline = NowMs() + static_cast<unsigned long long>(budgetMs);
  std::vector<std::string> utf8;
  utf8.reserve(params.size());
  for (const std::string& param : params) utf8.push_back(GbkToUtf8(param));
  std::vector<const char*> values;
  for (const std::string& value : utf8) values.push_back(value.c_str());
  // Any network failure throws away partly read rows along with the connection, so the caller sees
  // only linkLost.
  const auto lose = [&] {
    Drop();
    answer = TeamAnswer();
    answer.linkLost = true;
    return answer;
  };
  // Parameter types are left to the server, every value goes as text, and result format 0 asks for
  // text answers.
  if (!PQsendQueryParams(connection, GbkToUtf8(statement).c_str(), static_cast<int>(values.size()), nullptr,
                         values.data(), nullptr, nullptr, 0)) {
    return lose();
  }
  // In non-blocking mode PQflush returns 1 while data is still queued, so each pass waits for the
  // socket to be writable before flushing again.
  for (int flushed; (flushed = PQflush(connection)) != 0;) {
    if (flushed < 0 || !WaitForSocket(connection, true, deadline)) return lose();
  }
  bool failed = false;
  for (;;) {
    // PQgetResult would block while PQisBusy is true, so input is read only once select reports
    // bytes to read.
    while (PQisBusy(connection)) {
      if (!WaitForSocket(connection, false, deadline) || !PQconsumeInput(connection)) return lose();
    }
    ScopedResult result(PQgetResult(connection));
    // A null result means the statement's results are all read. The loop has to reach it before
    // the connection can take another statement.
    if (!result) break;
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      failed = true;
      // An error result is noted and reading goes on until the null result.
      continue;
    }
    // atol reads an empty PQcmdTuples text as 0. With several results the last count wins, and the
    // rows of all of them are kept.
    answer.affected = std::atol(PQcmdTuples(result.get()));
    for (int row = 0; row < PQntuples(result.get()); ++row) {
      std::vector<std::string> fields;
      for (int column = 0; column < PQnfields(result.get()); ++column) {
        fields.push_back(Utf8ToGbk(PQgetvalue(result.get(), row, column)));
      }
      answer.rows.push_back(std::move(fields));
    }
  }
  // A failure that left the connection bad counts as lost; any other failure belongs to the
  // statement, and the connection stays.
  if (failed && PQstatus(connection) == CONNECTION_BAD) return lose();
  answer.ok = !failed;
  return answer;
}

std::vector<TeamNotice> TeamLink::TakeNotices() {
  std::vector<TeamNotice> notices;
  PGconn* connection = parts_->connection.get();
  if (!IsReady()) return notices;
  // PQconsumeInput fails on a broken connection, which is then dropped.
  if (!PQconsumeInput(connection)) {
    Drop();
    return notices;
  }
  // Notifications this connection sent itself carry its own backend PID and are skipped.
  const int self = PQbackendPID(connection);
  while (PGnotify* notice = PQnotifies(connection)) {
    if (notice->be_pid != self) notices.push_back({Utf8ToGbk(notice->relname), Utf8ToGbk(notice->extra)});
    // Every notification is freed with PQfreemem, skipped ones too.
    PQfreemem(notice);
  }
  return notices;
}
