// Pausing and stopping a catalogue from the keyboard: the screen's poller
// and the "[ Quit Printing? ]" dialog, which sets abortprint.
#pragma once

#include <cstdint>

#include "print/poll.h"

// The stop request of the catalogue the menu prints: 0 while printing may go
// on, 1 once the user chose to stop.
extern int16_t abortprint;

// The pause check, called when the kit reported a waiting key or button: Esc
// opens the "[ Quit Printing? ]" dialog, Alt-X the quit confirmation, any
// other key is swallowed.
void confirm_abort_print();

// The screen's poller: when the kit's kbmhit reports a key or a button, the
// pause check confirm_abort_print.
PrintPoll& keyboard_poll();
