// The stop request of the catalogue being printed.
#pragma once

#include <cstdint>

// 0 while printing may go on, 1 once the user chose to stop.
extern int16_t abortprint;
