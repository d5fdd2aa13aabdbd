// The Print Shop family (.NAM names, .DAT pictures): pictures of one size,
// 88 x 52 dots, 11 bytes a row, and the row reader getpixrowps, which also
// reads New Print Shop pictures past their header.
#pragma once

#include "print/readers.h"

constexpr int PS_PICTURE_BYTES = 572;
constexpr int PS_ROW_BYTES = 11;
constexpr int PS_DOT_WIDTH = 88;
constexpr int PS_DOT_HEIGHT = 52;

// One 572-byte picture.
record_read read_ps_picture(LibraryStream& pictures, picture_sink& sink);

int getpixrowps(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& pictures,
                int* count, pic_cell* const* cells);

// The 572-byte picture: the bitmap's top-left 88 x 52 dots.
std::vector<uint8_t> encode_ps_picture(const Bitmap& picture);
