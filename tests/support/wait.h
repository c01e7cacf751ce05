#pragma once
// Waiting on conditions in tests: never a bare sleep.
#include <functional>

namespace support {

// Polls `condition`, dispatching this thread's own messages in between (so its windows keep
// answering), until it holds or `timeoutMs` has passed. True when it held.
bool WaitUntil(const std::function<bool()>& condition, unsigned timeoutMs = 10000);

// Seconds since some fixed moment, finely (benchmarks).
double Now();

}  // namespace support
