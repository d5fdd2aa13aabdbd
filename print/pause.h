// Pausing and stopping a print run.
#pragma once

#include <cstdint>

// The stop request of the catalogue being printed: 0 while printing may go
// on, 1 once the user chose to stop.
extern int16_t abortprint;

// The pause check, called when the kit reported a waiting key or button: Esc
// opens the "[ Quit Printing? ]" dialog, Alt-X the quit confirmation, any
// other key is swallowed.
void confirm_abort_print();
