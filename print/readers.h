// What the families' readers share. Each row reader (getpixrowps,
// getpixrownm) is called once per printed row: it clears the cells, reads
// names and pictures in file order (one name, then one picture, per cell),
// never rewinds, stops at the first failure, counts only whole pictures and
// returns 1 when either file ended (or failed), else 0.
//
// Records are taken where they lie in the LibraryStream's blocks; the
// survey reads through the same record readers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "print/bitmap.h"
#include "print/catalog_job.h"
#include "print/library_stream.h"
#include "print/pictable.h"

constexpr int NAME_RECORD_BYTES = 16;

// How reading one record of a library file ended.
enum class record_end {
    whole,
    at_end,     // the file ended where the record would begin
    cut_short,  // the file ended inside the record
    read_error,
    too_large,  // a shape header announcing more than a shape may hold
};

struct record_read {
    record_end end;
    long bytes;  // of the file the record took (or that were there)
};

// Takes a picture as it is read: its geometry, then its dot rows (row_bytes
// a row, top row first, leftmost dot in the high bit) in pieces, first
// counting from the picture's first byte.
class picture_sink {
  public:
    virtual void geometry(int row_bytes, int dot_width, int dot_height) = 0;
    virtual void dots(long first, int n, const uint8_t* bytes) = 0;

  protected:
    ~picture_sink() = default;
};

using picture_reader = record_read (*)(LibraryStream&, picture_sink&);
using row_reader = int (*)(const CatalogPrinter&, LibraryStream&, LibraryStream&, int*,
                           pic_cell* const*);
using picture_encoder = std::vector<uint8_t> (*)(const Bitmap&);
// A record's size, header and trailer included, from its geometry.
using record_sizer = long (*)(int row_bytes, int dot_height);

// A picture's size in dots and bytes a row.
struct picture_geometry {
    int row_bytes = 0, dot_width = 0, dot_height = 0;
};

// The n-byte record at the stream's place, left at data().
record_read take_record(LibraryStream& stream, size_t n);

// A row's name records at once: how many came whole (at most wanted), each
// NUL-ended after its 16th byte in its cell.
int read_row_names(LibraryStream& names, int wanted, pic_cell* const* cells);

// Clears the cells from first on, which hold no picture of this row.
void clear_cells_from(int first, pic_cell* const* cells);

// The 16-byte name record: the name cut to 16 characters, NUL-padded.
std::vector<uint8_t> encode_name(std::string_view name);

// Rows of row_bytes bytes from the bitmap's top-left, leftmost dot highest.
void pack_rows(const Bitmap& picture, int row_bytes, int rows, uint8_t* out);
