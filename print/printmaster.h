// The PrintMaster and NewsMaster family (.SDR names, .SHP shapes): each
// shape carries its own size in a 4-byte header (bytes per row, rows,
// width, unused), then its rows and one unused byte.
#pragma once

#include <cstdint>

#include "print/readers.h"

constexpr int SHAPE_HEADER_BYTES = 4;
constexpr int SHAPE_BODY_MAX = 32766;  // what the 16-bit count can hold
constexpr int SHAPE_TRAILER_BYTES = 1;

// Body + trailer byte count as stored (int16); <= 0 on overflow.
inline int16_t shape_body_count(int row_bytes, int rows) {
    return static_cast<int16_t>(row_bytes * rows + SHAPE_TRAILER_BYTES);
}

// Header, body and trailer of a shape of this geometry.
inline long shape_record_bytes(int row_bytes, int rows) {
    return SHAPE_HEADER_BYTES + shape_body_count(row_bytes, rows);
}

// One shape: header, body and trailer.
record_read read_nm_shape(LibraryStream& shapes, picture_sink& sink);

int getpixrownm(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& shapes,
                int* count, pic_cell* const* cells);

// The shape record of a bitmap; sizes above 255 are cut to 255 rows and
// 2040 dots (whose width byte then says 255).
std::vector<uint8_t> encode_shape(const Bitmap& picture);
