// The Print Shop family (.NAM names, .DAT pictures): pictures of one size,
// 88 x 52 dots, 11 bytes a row, and the row reader getpixrowps, which also
// reads New Print Shop pictures past their header.
#pragma once

#include "print/readers.h"

constexpr int PS_PICTURE_BYTES = 572;
constexpr int PS_ROW_BYTES = 11;
constexpr int PS_DOT_WIDTH = 88;
constexpr int PS_DOT_HEIGHT = 52;

inline constexpr picture_geometry PS_GEOMETRY{PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT};

// One 572-byte picture.
record_read read_ps_picture(LibraryStream& pictures, picture_sink& sink);

int getpixrowps(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& pictures,
                int* count, pic_cell* const* cells);

// Every record is 572 bytes, whatever the geometry.
long ps_record_bytes(int row_bytes, int dot_height);

// The 572-byte picture: the bitmap's top-left 88 x 52 dots.
std::vector<uint8_t> encode_ps_picture(const Bitmap& picture);
