#pragma once
// What the benchmarks share: CPU and wall clocks, batches measured side by side, and the lines
// that say whether a target holds. These machines are noisy: absolute times vary from run to run,
// ratios of figures measured in turn in one run much less, so targets are judged on ratios.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace support {

double ThreadCpuMicros();                 // CPU time of the calling thread so far
double ProcessCpuMicros(HANDLE process);  // CPU time of a process so far (GetProcessTimes)
double WallMicros();

double Median(std::vector<double> values);
// The value below which `fraction` of the values lie (0.99: the 99th percentile).
double Percentile(std::vector<double> values, double fraction);

// Median CPU and wall microseconds per call.
struct Figure {
  double cpu = 0;
  double wall = 0;
};

// Measures several steps side by side: in each round every step runs one batch in turn, so a
// change in the machine's load meets all of them alike. A batch runs as many calls as fill
// `batchWallMicros` (found by one warm-up batch each); the thread's CPU clock steps coarsely (10 ms
// under Wine), so each figure is a batch's time divided by its calls, the median over the rounds.
struct BenchStep {
  std::function<void(int call)> call;
  std::function<void()> beforeBatch;  // untimed: puts the scene in place (may be empty)
};
std::vector<Figure> MeasureSideBySide(const std::vector<BenchStep>& steps, int rounds = 15,
                                      double batchWallMicros = 300000);

// Prints "TARGET <what>: <value> (target <comparison> <limit>) yes|no" and returns whether it
// holds; scripts/bench.sh gathers these lines at the end of its run.
bool ReportTarget(const std::string& what, double value, const char* comparison, double limit, const char* unit);

}  // namespace support
