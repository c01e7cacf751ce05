#pragma once
// One connection to a PostgreSQL server (libpq). Statements carry their values as parameters,
// never spliced into the text; values and answers are code page 936 texts, sent and read as
// UTF-8. No call waits for the network longer than the budget it is given: a statement whose
// answer does not come in time drops the connection, as a lost one does, and the caller connects
// again. The server's notices go nowhere.
#include <memory>
#include <string>
#include <vector>

// What one statement brought back. NULL reads as empty text.
struct TeamAnswer {
  bool ok = false;        // the statement ran
  bool linkLost = false;  // it failed because the connection is gone (or its answer was late)
  long affected = 0;      // rows inserted, updated or deleted
  std::vector<std::vector<std::string>> rows;
};

// A NOTIFY another connection sent on a channel this one listens to.
struct TeamNotice {
  std::string channel;
  std::string payload;
};

class TeamLink {
 public:
  TeamLink();
  ~TeamLink();
  TeamLink(const TeamLink&) = delete;
  TeamLink& operator=(const TeamLink&) = delete;

  // Connects and waits for the outcome, at most `timeoutSeconds` (start-up, tools). The text is
  // a libpq connection string or a postgresql:// URI.
  bool Connect(const std::string& connection, int timeoutSeconds);

  // Starts connecting without waiting; ContinueConnecting, called now and then, carries it on,
  // waiting for the server at most `waitMs` each time.
  enum class Progress { kGoing, kReady, kFailed };
  Progress StartConnecting(const std::string& connection);
  Progress ContinueConnecting(int waitMs = 0);

  bool IsReady() const;
  void Drop();

  // Runs one statement with `params` ($1, $2, …), waiting at most `budgetMs` for its answer.
  TeamAnswer Run(const std::string& statement, const std::vector<std::string>& params, int budgetMs);

  // The notifications that have arrived, without waiting; those sent by this connection itself
  // are left out.
  std::vector<TeamNotice> TakeNotices();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
