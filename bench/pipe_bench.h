// The catalogue through a pipe: vexalo-catalog writing to its standard
// output read by cat, and to a "|cat" target, each beside cat copying the
// same catalogue through the same pipe.
#pragma once

#include <string>

// Times both ways against cat over the library base (a Print Shop library)
// whose catalogue copy holds its bytes; prints the spreads and PASS or FAIL
// (the median of the per-pair ratios at most 2). True when both pass.
bool bench_pipes(const std::string& tool, const std::string& base, const std::string& copy);
