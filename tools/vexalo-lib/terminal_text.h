// Text for the terminal: whether it takes UTF-8, and columns counted as it
// counts them.
#pragma once

#include <string>

// True when the locale's character set is UTF-8 (the locale is taken from
// the environment the first time).
bool terminal_speaks_utf8();

// The text padded with blanks to width columns (one column a code point).
std::string padded(const std::string& utf8, size_t width);
