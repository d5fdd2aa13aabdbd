// The picture row table: one printed row of up to seven pictures, each centred
// in a cell of 120 x 64 dots already laid out in the printer's graphics byte
// order, so that printing a row is a plain walk over the cells.
#pragma once

#include <cstddef>
#include <cstdint>

#include "printer/printer_def.h"

// The two-pass column placement is built for x86 processors, whose AVX2
// instructions it uses when they are there.
#if defined(__x86_64__) || defined(__i386__)
#define VEXALO_WIDE_TRANSPOSE 1
#else
#define VEXALO_WIDE_TRANSPOSE 0
#endif

constexpr int CELL_COLS = 120;        // dot columns of a cell
constexpr int CELL_ROWS = 64;         // dot rows of a cell
constexpr int CELL_BITS = 2160;       // bytes of a cell's layout buffer
constexpr int CELL_PRINTED = 1080;    // bytes a row reader sets and printing may use
constexpr int RASTER_ROW_BYTES = 15;  // bytes of one dot row in raster graphics
constexpr int PIC_NAME_MAX = 16;

#pragma pack(push, 1)
struct pic_cell {
    uint8_t row_bytes;
    uint8_t dot_width;
    uint8_t dot_height;
    uint8_t top_margin;
    uint8_t left_margin;
    char pic_name[PIC_NAME_MAX + 1];
    uint8_t cell_bits[CELL_BITS];
};
#pragma pack(pop)

static_assert(offsetof(pic_cell, pic_name) == 5);
static_assert(offsetof(pic_cell, cell_bits) == 22);
static_assert(sizeof(pic_cell) == 2182);

// The table of one run: its seven cells, blank at first, and the pointers
// to them that the readers and the row printing walk.
struct RowTable {
    RowTable() {
        for (int i = 0; i < MAX_PICS_PER_ROW; ++i) cells[i] = &table[i];
    }
    RowTable(const RowTable&) = delete;
    RowTable& operator=(const RowTable&) = delete;

    pic_cell table[MAX_PICS_PER_ROW]{};
    pic_cell* cells[MAX_PICS_PER_ROW];
};

// The source bit masks: entry j selects dot j of a library byte, leftmost first.
extern const uint8_t inbit[8];

// Sets the cell's geometry and centres it: a picture larger than the cell gets
// a margin of 0 and is clipped at the cell's right and bottom edges.
void set_cell_geometry(pic_cell* cell, int row_bytes, int dot_width, int dot_height);

// Clears the printed part of a cell's layout buffer, or of all seven cells'.
void clear_cell(pic_cell* cell);
void clear_cells(pic_cell* const* cells);

// The placement itself, for a part of a picture: the n bytes are picture bytes
// first, first + 1, ... (a reader whose picture is larger than its buffer
// places it in pieces). Dots that fall outside the cell are dropped.
struct placement_geometry {
    bool column;        // column graphics (graphics_mode 1)
    int dots_per_byte;  // 1..8
    uint8_t dot_mask[8];
    // Raster graphics of 8 dots a byte: the sum of the masks of the dots a
    // byte pattern holds (its most significant bit the leftmost dot).
    const uint8_t* raster_bytes;
    bool raster_as_is;  // and the masks 128, 64, ... 1: each byte is its own raster byte
    // Column graphics: a pass byte is first gathered with the dot of row
    // bit_row[i] of the pass (none when -1) in bit 7 - i. When the masks are
    // distinct single bits, row k goes to the bit of dot_mask[k] and the
    // gathered byte is the printer byte; otherwise row k goes to bit 7 - k
    // and column_bytes gives the sum of the masks of the rows a gathered
    // byte holds.
    int8_t bit_row[8];
    const uint8_t* column_bytes;
    bool standard_columns;  // 8 dots a byte, row k in bit 7 - k (the masks 128, 64, ... 1)
    // Column graphics two passes at a time, in vectors of 32 bytes, where the
    // processor has them; else one pass at a time, in the portable vectors.
    bool wide;
};
// Whether this processor runs the two-pass column placement.
bool wide_transposition_available();
// The geometry of a definition whose dots_per_byte is 1..8; its table of
// mask sums is written into sums (256 bytes), which must outlive it.
placement_geometry placement_geometry_of(const printer_def& def, uint8_t* sums);
void place_dots(const placement_geometry& geo, long first, int n, const uint8_t* bytes,
                pic_cell* cell);

// Places the set dots of the first n picture bytes into the cell, in the
// layout of the geometry.
void movepictotable(const placement_geometry& geo, int n, const uint8_t* bytes, pic_cell* cell);

// The same into a cell that may still hold an earlier row's picture: a whole
// 88 x 52 picture in the usual masks is written over it blanks and all,
// anything else placed after clearing. Later pieces go through place_dots.
void place_picture_over(const placement_geometry& geo, int n, const uint8_t* bytes, pic_cell* cell);
