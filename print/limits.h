// The printer definition as the printing code may use it: a definition read
// from VEXALO.CFP or VEXALO.CFG is used as stored, so every value that sizes a
// loop or indexes a table is brought into its range here first.
#pragma once

#include "printer/printer_def.h"

// 1..8: below 1 counts as 1, above 8 as 8 (the mask table has eight entries).
int bounded_dots_per_byte(const printer_def& def);
// 1..7: there are seven cells and seven line-start commands.
int bounded_pics_per_row(const printer_def& def);
// 0..5.
int bounded_xlat_count(const printer_def& def);
// The configuration's picture rows per page, at least 1 (0 or less would print
// header after header without a picture).
int bounded_rows_per_page(int rows_per_page);
// The bytes a length-prefixed string of at most max bytes sends: a count byte
// of 128 or more (negative) sends nothing, a larger count is cut to max.
int pas_send_count(uint8_t count, int max);
