// The printer output channel: every byte the program prints goes through
// here, one at a time, to parallel port 0 (LPT1), 1 (LPT2) or 2 (LPT3). The
// caller names the port on every call.
//
// Each printing command (a catalogue, a form feed, a line feed) is one job:
// it runs inside a PrnJob, whose end closes the port's targets that the job
// opened (a file is appended to, a pipe gets one job). A port that cannot be
// opened or written is reported once per job in the error box; its bytes
// are then dropped for the rest of that job, and printing goes on.
#pragma once

#include <cstdint>

#include "printer/printer_def.h"

// Sends one byte; the status byte of the port (0x90, selected and not busy,
// when all is well; 0x08, an I/O error, when the port failed).
int prn_putc(int port, int byte);
// Formats into the channel's one 2000-byte buffer, then sends the result
// byte by byte; the text returned stays valid until the next call. Texts
// from outside are passed as arguments ("%s"), never as the format.
const char* prn_printf(int port, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Sends bytes 1..n of a length-prefixed string, n its count taken as signed
// (a count of 128 or more sends nothing). A command slot sends at most the
// 24 bytes it holds.
void prn_print_pas(int port, const uint8_t* pas);
void prn_print_pas(int port, const prn_command* cmd);
// Resets the port; its status byte. Nothing in the program calls it.
int prn_init(int port);
// "LPT1", "LPT2" or "LPT3"; null for any other port number.
const char* prnport_name(int port);

// Writes out what the open ports hold; the printing loops call it where
// they look at the keyboard, so the printer keeps pace with the screen.
void prn_flush();

void prn_begin_job();
void prn_end_job();

// One printing command's job, from its construction to its end.
class PrnJob {
  public:
    PrnJob() { prn_begin_job(); }
    ~PrnJob() { prn_end_job(); }
    PrnJob(const PrnJob&) = delete;
    PrnJob& operator=(const PrnJob&) = delete;
};
