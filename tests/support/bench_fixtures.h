#pragma once
// Large fixtures of the benchmarks: a library of many files and a store of many profiles.
#include <string>

namespace support {

// `count` empty files spread over the three library folders below `resourceDir` (made when
// missing); titles are a serial number and four characters out of "a", "b", "c", "中", "文".
bool FillLibrary(const std::string& resourceDir, int count);

// The key of the i-th benchmark profile, as a capturing messenger makes keys.
std::string BenchProfileKey(int i);
// A dated log of about 3 KB, as the profile panel writes it.
std::string BenchProfileLog(int i);
// Adds the profiles `first` to `first + count - 1` with all four fields to the open store, in one
// transaction (tens of thousands of separately committed statements would take minutes).
bool FillOpenStore(int first, int count);

}  // namespace support
