// What the catalogue code sends, on the configured port through the printer
// output channel: commands of the printer definition (bounded to their slot),
// plain text (never interpreted as a format) and graphics data bytes.
#pragma once

#include <cstdint>

#include "printer/printer_def.h"

void send_command(const prn_command& cmd);
void send_text(const char* text);
void send_blanks(int n);
void send_data_byte(uint8_t byte);
// A run of graphics data bytes, each through the translation table.
void send_data(const uint8_t* bytes, int n);
