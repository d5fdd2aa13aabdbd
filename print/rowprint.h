// Printing one row of the picture row table: its graphics lines, then one
// caption line with the pictures' names centred under them. The job's
// observer is polled after every graphics line and caption; a set stop
// request ends the row there.
#pragma once

#include <cstdint>

#include "print/catalog_job.h"
#include "print/pictable.h"

// Column graphics when the printer's graphics_mode is 1, else raster.
void printpixrow(const CatalogJob& job, int count, pic_cell* const* cells);
void printpixrow_v(const CatalogJob& job, int count, pic_cell* const* cells);
void printpixrow_h(const CatalogJob& job, int count, pic_cell* const* cells);
// Sends one graphics data byte, or its replacement from the translation table.
void sendprnxlat(const CatalogJob& job, uint8_t byte);

constexpr int LEFT_MARGIN_BLANKS = 11;  // condensed blanks before every picture line
constexpr int CAPTION_WIDTH = 17;
