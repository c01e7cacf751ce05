#include "support/bench_report.h"

#include <algorithm>
#include <cstdio>

namespace support {

namespace {

double FileTimeMicros(const FILETIME& time) {
  return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 10.0;
}

}  // namespace

double ThreadCpuMicros() {
  FILETIME creation, exit, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user)) return 0;
  return FileTimeMicros(kernel) + FileTimeMicros(user);
}

double ProcessCpuMicros(HANDLE process) {
  FILETIME creation, exit, kernel, user;
  if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) return 0;
  return FileTimeMicros(kernel) + FileTimeMicros(user);
}

double WallMicros() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1e6 / frequency;
}

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t index = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
  if (index >= values.size()) index = values.size() - 1;
  return values[index];
}

std::vector<Figure> MeasureSideBySide(const std::vector<BenchStep>& steps, int rounds, double batchWallMicros) {
  std::vector<int> calls(steps.size(), 0);
  std::vector<int> batchLength(steps.size(), 0);
  for (std::size_t s = 0; s < steps.size(); ++s) {
    if (steps[s].beforeBatch) steps[s].beforeBatch();
    const double start = WallMicros();
    while (WallMicros() - start < batchWallMicros || batchLength[s] < 2) {
      steps[s].call(calls[s]++);
      ++batchLength[s];
    }
  }
  std::vector<std::vector<double>> cpu(steps.size()), wall(steps.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t s = 0; s < steps.size(); ++s) {
      if (steps[s].beforeBatch) steps[s].beforeBatch();
      const double cpuStart = ThreadCpuMicros();
      const double wallStart = WallMicros();
      for (int i = 0; i < batchLength[s]; ++i) steps[s].call(calls[s]++);
      wall[s].push_back((WallMicros() - wallStart) / batchLength[s]);
      cpu[s].push_back((ThreadCpuMicros() - cpuStart) / batchLength[s]);
    }
  }
  std::vector<Figure> figures;
  for (std::size_t s = 0; s < steps.size(); ++s) figures.push_back(Figure{Median(cpu[s]), Median(wall[s])});
  return figures;
}

bool ReportTarget(const std::string& what, double value, const char* comparison, double limit, const char* unit) {
  const bool holds = std::string(comparison) == ">=" ? value >= limit : value <= limit;
  std::printf("TARGET %-62s %9.3f%s  (target %s %.3f%s)  %s\n", what.c_str(), value, unit, comparison, limit, unit,
              holds ? "yes" : "no");
  std::fflush(stdout);
  return holds;
}

}  // namespace support
