// Printing one row of the picture row table: its graphics lines, then one
// caption line with the pictures' names centred under them.
#pragma once

#include <cstdint>

#include "print/pictable.h"
#include "print/poll.h"

// A poller that never pauses.
PrintPoll& no_poll();

// Column graphics when the configured graphics_mode is 1, else raster.
void printpixrow(int count, pic_cell* const* cells, PrintPoll& poll = no_poll());
void printpixrow_v(int count, pic_cell* const* cells, PrintPoll& poll = no_poll());
void printpixrow_h(int count, pic_cell* const* cells, PrintPoll& poll = no_poll());
// Sends one graphics data byte, or its replacement from the translation table.
void sendprnxlat(uint8_t byte);

constexpr int LEFT_MARGIN_BLANKS = 11;  // condensed blanks before every picture line
constexpr int CAPTION_WIDTH = 17;
