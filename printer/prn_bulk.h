// Runs of bytes for the printer output channel: a whole command, text or
// graphics line in one call, with the same effect as sending its bytes one by
// one with prn_putc (same port, same job, same failure reports).
#pragma once

#include <cstddef>

// Sends n bytes; the status byte of the port after the last one (0x90 when
// all is well, 0x08 when the port failed). Nothing is sent when n is 0.
int prn_write(int port, const void* bytes, size_t n);
