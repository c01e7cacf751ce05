#pragma once
// The filter of the open-file dialog as the dialog reads it.
#include <string>

// The parts of `filter` between its "|" signs (description|patterns|...), each followed by a zero
// byte, the last one by two.
std::string DialogFilterBytes(const std::string& filter);
