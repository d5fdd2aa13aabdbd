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

// Gives the ports the keyboard: a write that waits for a slow printer gives
// way to a waiting key, and while the end of a job waits for the printer Esc,
// S gives the job up (and Alt-X quits, in a catalogue) while any other key
// stays waiting, in order. Called at start-up.
void install_print_keyboard();

// Marks the printing of one catalogue, its job's end included. Quitting
// meanwhile stops the catalogue as the pause dialog's Stop does; once the
// catalogue has ended, quit_asked_while_printing says so.
class CatalogueInPrint {
  public:
    CatalogueInPrint();
    ~CatalogueInPrint();
    CatalogueInPrint(const CatalogueInPrint&) = delete;
    CatalogueInPrint& operator=(const CatalogueInPrint&) = delete;
};
// Inside a CatalogueInPrint: stops the catalogue and notes the quit, true.
// Outside: false, and the caller quits at once.
bool quit_after_catalogue();
// Whether the user quit while the last catalogue printed.
bool quit_asked_while_printing();

// The screen's poller: when the kit's kbmhit reports a key or a button, the
// pause check confirm_abort_print.
PrintPoll& keyboard_poll();
