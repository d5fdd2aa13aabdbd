#include "print/pictable.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "config/config_rec.h"
#include "print/limits.h"

pic_cell pictable[MAX_PICS_PER_ROW];
pic_cell* picptr[MAX_PICS_PER_ROW];

const uint8_t inbit[8] = {128, 64, 32, 16, 8, 4, 2, 1};

void init_picptr() {
    for (int i = 0; i < MAX_PICS_PER_ROW; ++i) picptr[i] = &pictable[i];
}

static uint8_t centred_margin(int room, int size) {
    return static_cast<uint8_t>(std::max(room - size, 0) / 2);
}

void set_cell_geometry(pic_cell* cell, int row_bytes, int dot_width, int dot_height) {
    cell->row_bytes = static_cast<uint8_t>(row_bytes);
    cell->dot_width = static_cast<uint8_t>(dot_width);
    cell->dot_height = static_cast<uint8_t>(dot_height);
    cell->top_margin = centred_margin(CELL_ROWS, dot_height);
    cell->left_margin = centred_margin(CELL_COLS, dot_width);
}

void clear_cells(pic_cell* const* cells) {
    for (int i = 0; i < MAX_PICS_PER_ROW; ++i) std::memset(cells[i]->cell_bits, 0, CELL_PRINTED);
}

namespace {

// Byte k of spread[b] (in memory order) is 1 when dot k of b is set, dot 0
// being the most significant bit: the 8 dots of a source byte as 8 columns.
struct SpreadTable {
    uint64_t of[256];
    SpreadTable() {
        for (int b = 0; b < 256; ++b) {
            uint8_t bytes[8];
            for (int k = 0; k < 8; ++k) bytes[k] = (b & inbit[k]) ? 1 : 0;
            std::memcpy(&of[b], bytes, 8);
        }
    }
};
const SpreadTable spread;

// Adds eight bytes at once, each modulo 256.
uint64_t add_bytes(uint64_t a, uint64_t b) {
    constexpr uint64_t high = 0x8080808080808080ULL;
    return ((a & ~high) + (b & ~high)) ^ ((a ^ b) & high);
}

// The raster byte of a source byte whose dots fill one printer byte: the sum
// of the masks of its set dots. Kept for the masks it was made for.
const uint8_t* raster_table(const uint8_t* dot_mask) {
    static uint8_t masks[8];
    static uint8_t table[256];
    static bool made = false;
    if (!made || std::memcmp(masks, dot_mask, 8) != 0) {
        std::memcpy(masks, dot_mask, 8);
        for (int b = 0; b < 256; ++b) {
            int sum = 0;
            for (int k = 0; k < 8; ++k)
                if (b & inbit[k]) sum += masks[k];
            table[b] = static_cast<uint8_t>(sum);
        }
        made = true;
    }
    return table;
}

// Adds the masks of the set bits of one source byte whose leftmost dot lands
// at cell row y, column x0, one dot at a time (the dots beyond the cell's
// right edge, or beyond its buffer, are dropped).
void place_byte_dots(const placement_geometry& geo, uint8_t bits, int y, int x0, pic_cell* cell) {
    const int d = geo.dots_per_byte;
    uint8_t* out = cell->cell_bits;
    while (bits) {
        const int j = std::countl_zero(bits);
        bits = static_cast<uint8_t>(bits & ~inbit[j]);
        const int x = x0 + j;
        if (x >= CELL_COLS) break;  // the remaining dots lie further right
        const int at = geo.column ? CELL_COLS * (y / d) + x : RASTER_ROW_BYTES * y + x / d;
        const uint8_t mask = geo.column ? geo.dot_mask[y % d] : geo.dot_mask[x % d];
        if (at < CELL_BITS) out[at] = static_cast<uint8_t>(out[at] + mask);
    }
}

void place_byte(const placement_geometry& geo, uint8_t bits, int y, int x0, pic_cell* cell) {
    uint8_t* out = cell->cell_bits;
    if (geo.column) {
        const int at = CELL_COLS * (y / geo.dots_per_byte) + x0;
        if (x0 + 8 <= CELL_COLS && at + 8 <= CELL_BITS) {
            uint64_t word;
            std::memcpy(&word, out + at, 8);
            word = add_bytes(word, spread.of[bits] * geo.dot_mask[y % geo.dots_per_byte]);
            std::memcpy(out + at, &word, 8);
            return;
        }
    } else if (geo.raster_bytes && x0 % 8 == 0) {
        uint8_t& byte = out[RASTER_ROW_BYTES * y + x0 / 8];
        byte = static_cast<uint8_t>(byte + geo.raster_bytes[bits]);
        return;
    }
    place_byte_dots(geo, bits, y, x0, cell);
}

}  // namespace

placement_geometry configured_geometry() {
    const printer_def& def = vexalo_cfg.printer;
    placement_geometry geo{};
    geo.column = def.graphics_mode == 1;
    geo.dots_per_byte = bounded_dots_per_byte(def);
    std::memcpy(geo.dot_mask, def.dot_mask, sizeof geo.dot_mask);
    geo.raster_bytes = !geo.column && geo.dots_per_byte == 8 ? raster_table(geo.dot_mask) : nullptr;
    return geo;
}

void place_dots(const placement_geometry& geo, long first, int n, const uint8_t* bytes,
                pic_cell* cell) {
    const int r = cell->row_bytes;
    if (r == 0 || n <= 0) return;
    long y = first / r + cell->top_margin;
    long col = first % r;  // byte of the source row
    for (int i = 0; i < n; ++i) {
        if (y >= CELL_ROWS) return;  // the rows below the cell are clipped
        const long x0 = col * 8 + cell->left_margin;
        if (bytes[i] && x0 < CELL_COLS)
            place_byte(geo, bytes[i], static_cast<int>(y), static_cast<int>(x0), cell);
        if (++col == r) {
            col = 0;
            ++y;
        }
    }
}

void movepictotable(int n, const uint8_t* bytes, pic_cell* cell) {
    place_dots(configured_geometry(), 0, n, bytes, cell);
}
