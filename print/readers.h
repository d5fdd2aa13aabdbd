// The row readers of the library families. Both follow one contract: called
// once per printed row, they clear the cells, read names and pictures strictly
// in file order (one name, then one picture, per cell, from cell 0), never
// rewind, stop at the first failure, count only whole pictures and return 1
// when the end of either file (or a read error) was met, else 0.
#pragma once

#include <cstdio>

#include "print/pictable.h"

constexpr int PS_PICTURE_BYTES = 572;  // 88 x 52 dots, 11 bytes a row
constexpr int PS_ROW_BYTES = 11;
constexpr int PS_DOT_WIDTH = 88;
constexpr int PS_DOT_HEIGHT = 52;
constexpr int NAME_RECORD_BYTES = 16;
constexpr int NEW_PS_HEADER_BYTES = 10;  // skipped at the start of .POG and .PNG files
constexpr int READER_BUFFER_BYTES = 2048;

// Print Shop (.NAM/.DAT) and New Print Shop (.PNM with .POG/.PNG, past the header).
int getpixrowps(std::FILE* names, std::FILE* pictures, int* count, pic_cell* const* cells);
// PrintMaster and NewsMaster (.SDR/.SHP): every shape carries its own size.
int getpixrownm(std::FILE* names, std::FILE* shapes, int* count, pic_cell* const* cells);

using row_reader = int (*)(std::FILE*, std::FILE*, int*, pic_cell* const*);
