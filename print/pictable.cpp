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

placement_geometry configured_geometry() {
    const printer_def& def = vexalo_cfg.printer;
    placement_geometry geo{};
    geo.column = def.graphics_mode == 1;
    geo.dots_per_byte = bounded_dots_per_byte(def);
    std::memcpy(geo.dot_mask, def.dot_mask, sizeof geo.dot_mask);
    return geo;
}

// Adds the masks of the set bits of one source byte whose leftmost dot lands
// at cell row y, column x0.
static void place_byte(const placement_geometry& geo, uint8_t bits, int y, int x0, pic_cell* cell) {
    const int d = geo.dots_per_byte;
    uint8_t* out = cell->cell_bits;
    if (geo.column) {
        const int base = CELL_COLS * (y / d);
        const uint8_t mask = geo.dot_mask[y % d];
        while (bits) {
            const int j = std::countl_zero(bits);
            bits = static_cast<uint8_t>(bits & ~inbit[j]);
            const int x = x0 + j;
            if (x >= CELL_COLS) break;  // the remaining dots lie further right
            const int at = base + x;
            if (at < CELL_BITS) out[at] = static_cast<uint8_t>(out[at] + mask);
        }
    } else {
        uint8_t* row = out + RASTER_ROW_BYTES * y;
        while (bits) {
            const int j = std::countl_zero(bits);
            bits = static_cast<uint8_t>(bits & ~inbit[j]);
            const int x = x0 + j;
            if (x >= CELL_COLS) break;
            row[x / d] = static_cast<uint8_t>(row[x / d] + geo.dot_mask[x % d]);
        }
    }
}

void place_dots(const placement_geometry& geo, long first, int n, const uint8_t* bytes,
                pic_cell* cell) {
    const int r = cell->row_bytes;
    if (r == 0 || n <= 0) return;
    for (int i = 0; i < n; ++i) {
        if (bytes[i] == 0) continue;
        const long at = first + i;
        const long y = at / r + cell->top_margin;
        if (y >= CELL_ROWS) return;  // the rows below the cell are clipped
        const long x0 = (at % r) * 8 + cell->left_margin;
        if (x0 >= CELL_COLS) continue;
        place_byte(geo, bytes[i], static_cast<int>(y), static_cast<int>(x0), cell);
    }
}

void movepictotable(int n, const uint8_t* bytes, pic_cell* cell) {
    place_dots(configured_geometry(), 0, n, bytes, cell);
}
