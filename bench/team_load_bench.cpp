// The team store under load: 50 simulated agents (50 connections from this one program, each on a
// thread of its own, each listening to the contact it shows) against the local test server. Each
// agent switches to a new contact every 2 s (the row added, then read, as a tick does) and stores a
// keystroke of the remark every 200 ms, for 60 s. Printed: p50 and p99 of a stored keystroke and of
// a contact switch, the same figures for one agent alone measured first in the same run (their
// ratio shows what the load costs), and whether any edit was lost: every contact's remark on the
// server is compared with the last text its agent sent.
// Usage: team_load_bench.exe [seconds] [agents] [untold]
// With "untold" the same load runs once more without the trigger that tells the changes, side by
// side: what the live updates cost.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "store/team_profiles.h"
#include "support/bench_report.h"
#include "support/team_server.h"

namespace {

constexpr int kKeystrokeMs = 200;
constexpr int kSwitchMs = 2000;
constexpr int kBudgetMs = 5000;

struct Latencies {
  std::vector<double> keystrokes;
  std::vector<double> switches;
  int lost = 0;
  int failed = 0;
  long notices = 0;
};

// One agent's run: its contacts, the last remark sent to each, and how long each call took.
// The agents start work together once all have logged in (a login costs far more than a
// keystroke), each at its own phase of the 200 ms and the 2 s: people do not type in step.
struct StartLine {
  std::atomic<int> waiting{0};
  std::atomic<int> failed{0};
  int agents = 0;
};

void RunAgent(int agent, double seconds, StartLine* line, Latencies* into, std::mutex* guard) {
  TeamProfiles store(support::AgentConnection(agent % 2), kBudgetMs);
  Latencies mine;
  if (!store.Open(30)) ++line->failed;
  ++line->waiting;
  while (line->waiting < line->agents) Sleep(1);
  if (!store.IsConnected()) return;
  std::vector<std::pair<std::string, std::string>> sent;  // contact, last remark
  const double start = support::WallMicros();
  double nextKey = start + kKeystrokeMs * 1000.0 * agent / line->agents;
  double nextSwitch = start + kSwitchMs * 1000.0 * agent / line->agents;
  int contact = 0;
  while (support::WallMicros() - start < seconds * 1e6) {
    const double now = support::WallMicros();
    if (now >= nextSwitch || sent.empty()) {
      const std::string key = "agent" + std::to_string(agent) + "-contact" + std::to_string(contact++);
      const double began = support::WallMicros();
      // As a tick does: the row added (or found), its fields read, its changes listened to.
      const bool ok = store.Insert(key) != InsertResult::kFailed && store.Read(key).found && store.Watch(key);
      mine.switches.push_back((support::WallMicros() - began) / 1000);
      if (!ok) ++mine.failed;
      sent.emplace_back(key, std::string());
      nextSwitch += kSwitchMs * 1000.0;
    }
    if (now >= nextKey) {
      std::string& remark = sent.back().second;
      const std::string typed = remark + static_cast<char>('a' + remark.size() % 26);
      const double began = support::WallMicros();
      if (store.Update(sent.back().first, ProfileField::kRemark, typed)) {
        remark = typed;
      } else {
        ++mine.failed;
      }
      mine.keystrokes.push_back((support::WallMicros() - began) / 1000);
      nextKey += kKeystrokeMs * 1000.0;
    }
    // Between the calls the agent hears what the others changed, as each tick does.
    mine.notices += static_cast<long>(store.TakeChangedKeys().size());
    const double due = std::min(nextKey, nextSwitch) - support::WallMicros();
    if (due > 1000) Sleep(static_cast<DWORD>(std::min(due / 1000, 100.0)));
  }
  for (const auto& [key, remark] : sent) {
    if (store.Read(key).fields[0] != remark) ++mine.lost;
  }
  std::lock_guard<std::mutex> lock(*guard);
  into->keystrokes.insert(into->keystrokes.end(), mine.keystrokes.begin(), mine.keystrokes.end());
  into->switches.insert(into->switches.end(), mine.switches.begin(), mine.switches.end());
  into->lost += mine.lost;
  into->failed += mine.failed;
  into->notices += mine.notices;
}

Latencies RunAgents(int agents, double seconds) {
  Latencies all;
  std::mutex guard;
  StartLine line;
  line.agents = agents;
  std::vector<std::thread> threads;
  for (int agent = 0; agent < agents; ++agent) threads.emplace_back(RunAgent, agent, seconds, &line, &all, &guard);
  for (std::thread& thread : threads) thread.join();
  all.failed += line.failed;
  return all;
}

void Print(const char* what, const Latencies& figures) {
  std::printf("%-22s keystroke p50 %6.2f ms p99 %6.2f ms (%zu) | switch p50 %6.2f ms p99 %6.2f ms (%zu) | "
              "lost %d, failed %d, changes heard %ld\n",
              what, support::Median(figures.keystrokes), support::Percentile(figures.keystrokes, 0.99),
              figures.keystrokes.size(), support::Median(figures.switches), support::Percentile(figures.switches, 0.99),
              figures.switches.size(), figures.lost, figures.failed, figures.notices);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  const int agents = argc > 2 ? std::atoi(argv[2]) : 50;
  if (!support::TeamServerRuns() || !support::ResetTeamTable()) {
    std::printf("no test server: run through scripts/bench.sh, which starts one\n");
    return 1;
  }
  const Latencies alone = RunAgents(1, seconds / 6);
  Print("1 agent alone", alone);
  const Latencies loaded = RunAgents(agents, seconds);
  Print((std::to_string(agents) + " agents").c_str(), loaded);
  std::printf("p99 keystroke loaded / alone: %.2f\n",
              support::Percentile(loaded.keystrokes, 0.99) / support::Percentile(alone.keystrokes, 0.99));
  if (argc > 3 && std::string(argv[3]) == "untold" && support::TeamExecute("drop trigger 用户画像_通知 on 用户画像")) {
    const Latencies untold = RunAgents(agents, seconds);
    Print("  without the trigger", untold);
    std::printf("p99 keystroke told / untold: %.2f\n",
                support::Percentile(loaded.keystrokes, 0.99) / support::Percentile(untold.keystrokes, 0.99));
  }
  support::ReportTarget("team store: p99 of a stored keystroke with " + std::to_string(agents) + " agents",
                        support::Percentile(loaded.keystrokes, 0.99), "<=", 20, "ms");
  support::ReportTarget("team store: edits lost under load", loaded.lost + loaded.failed, "<=", 0, "");
  return 0;
}
