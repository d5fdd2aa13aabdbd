// Pausing and stopping a printing operation from the keyboard: the screen's
// poll and the "[ Quit Printing? ]" dialog, whose Stop requests the stop
// token of what is printing.
#pragma once

#include "platform/stop_token.h"
#include "print/catalog_job.h"

// The pause check, called when the kit reported a waiting key or button: Esc
// opens the "[ Quit Printing? ]" dialog, Alt-X the quit confirmation, any
// other key is swallowed. stop when the user chose to stop (the token of
// what prints is then requested too).
PollDecision confirm_abort_print();

// Registers the keyboard with the ports' wait: a write that waits for a slow
// printer gives way to a waiting key, and the end of a job to the poll below.
// Called at start-up.
void install_print_keyboard();

// The poll while a job's end waits for the printer: Esc, S gives the job up
// (and Alt-X quits, in a catalogue); any other key stays waiting, in order.
PollDecision keyboard_while_job_ends();

// Marks a printing operation (a form feed, a line feed), its job's end
// included: the pause dialog's Stop requests its token.
class PrintInProgress {
  public:
    explicit PrintInProgress(StopToken& stop);
    ~PrintInProgress();
    PrintInProgress(const PrintInProgress&) = delete;
    PrintInProgress& operator=(const PrintInProgress&) = delete;

  private:
    StopToken* outer_;
};

// The same for one catalogue. Quitting meanwhile stops the catalogue as the
// pause dialog's Stop does, with the reason quit on its token.
class CatalogueInPrint {
  public:
    explicit CatalogueInPrint(StopToken& stop);
    ~CatalogueInPrint();
    CatalogueInPrint(const CatalogueInPrint&) = delete;
    CatalogueInPrint& operator=(const CatalogueInPrint&) = delete;

  private:
    PrintInProgress printing_;
};
// Inside a CatalogueInPrint: stops the catalogue for the quit, true.
// Outside: false, and the caller quits at once.
bool quit_after_catalogue();

// The screen's poll: when the kit's kbmhit reports a key or a button, the
// pause check confirm_abort_print; else go on.
PollDecision keyboard_poll();
