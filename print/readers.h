// The row readers of the library families. Both follow one contract: called
// once per printed row with the job's printer (its pictures per row and
// placement geometry), they clear the cells, read names and pictures strictly
// in file order (one name, then one picture, per cell, from cell 0), never
// rewind, stop at the first failure, count only whole pictures and return 1
// when the end of either file (or a read error) was met, else 0.
//
// The files are read through LibraryStream blocks, and every record is taken
// where it lies in its block: a row takes its name records, and its Print
// Shop pictures, at once; shapes, which carry their own sizes, one by one
// through the record reader, which hands the picture's geometry and dots to
// whoever asked. The library survey reads through the same record readers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "print/catalog_job.h"
#include "print/library_stream.h"
#include "print/pictable.h"

constexpr int PS_PICTURE_BYTES = 572;  // 88 x 52 dots, 11 bytes a row
constexpr int PS_ROW_BYTES = 11;
constexpr int PS_DOT_WIDTH = 88;
constexpr int PS_DOT_HEIGHT = 52;
constexpr int NAME_RECORD_BYTES = 16;
constexpr int NEW_PS_HEADER_BYTES = 10;  // skipped at the start of .POG and .PNG files
constexpr int SHAPE_HEADER_BYTES = 4;    // bytes per row, rows, width, unused
constexpr int SHAPE_BODY_MAX = 32766;    // the most body bytes the shape count can hold
constexpr int SHAPE_TRAILER_BYTES = 1;   // the unused byte after a shape's body

// What a shape's header announces after it (the body and the trailing
// byte), as the files' own 16-bit count holds it: 0 or less when that is
// more than a shape may hold.
inline int16_t shape_body_count(int row_bytes, int rows) {
    return static_cast<int16_t>(row_bytes * rows + SHAPE_TRAILER_BYTES);
}

// How reading one record of a library file ended.
enum class record_end {
    whole,       // read whole
    at_end,      // the file ended where the record would begin
    cut_short,   // the file ended inside the record
    read_error,  // the file could not be read
    too_large,   // a shape whose header announces more body than a shape may hold
};

struct record_read {
    record_end end;
    long bytes;  // the bytes of the file the record took (or that were there)
};

// Receives a picture as its reader reads it: the geometry first, then the
// bytes of its dot rows (rows of row_bytes bytes, top row first, most
// significant bit leftmost) in pieces, first counting from the first byte.
class picture_sink {
  public:
    virtual void geometry(int row_bytes, int dot_width, int dot_height) = 0;
    virtual void dots(long first, int n, const uint8_t* bytes) = 0;

  protected:
    ~picture_sink() = default;
};

// One 572-byte Print Shop picture (also a New Print Shop one, past the header).
record_read read_ps_picture(LibraryStream& pictures, picture_sink& sink);
// One PrintMaster/NewsMaster shape: header, body and the trailing byte.
record_read read_nm_shape(LibraryStream& shapes, picture_sink& sink);

using picture_reader = record_read (*)(LibraryStream&, picture_sink&);

// The record of n bytes at the stream's place, left at data(): whole, or
// how the file ended inside it, with the bytes that were there.
record_read take_record(LibraryStream& stream, size_t n);

// Print Shop (.NAM/.DAT) and New Print Shop (.PNM with .POG/.PNG, past the header).
int getpixrowps(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& pictures,
                int* count, pic_cell* const* cells);
// PrintMaster and NewsMaster (.SDR/.SHP): every shape carries its own size.
int getpixrownm(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& shapes,
                int* count, pic_cell* const* cells);

using row_reader = int (*)(const CatalogPrinter&, LibraryStream&, LibraryStream&, int*,
                           pic_cell* const*);
