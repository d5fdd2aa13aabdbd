#include "print/pictable.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "print/dot_transpose.h"
#include "print/limits.h"

const uint8_t inbit[8] = {128, 64, 32, 16, 8, 4, 2, 1};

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

namespace {

// Blanks the first BYTES bytes at bits with whole vectors of N bytes, the
// last one reaching back to end at the BYTES-th.
template <int N, int BYTES>
[[gnu::always_inline]] inline void blank_bytes(uint8_t* bits) {
    using V = typename dot_transpose::vec<N>::bytes;
    static_assert(BYTES >= N);
    const V blank{};
#pragma GCC unroll 68
    for (int at = 0; at + N <= BYTES; at += N) std::memcpy(bits + at, &blank, N);
    std::memcpy(bits + BYTES - N, &blank, N);
}

#if VEXALO_WIDE_TRANSPOSE
[[gnu::target("avx2")]] void clear_printed_wide(pic_cell* cell) {
    blank_bytes<32, CELL_PRINTED>(cell->cell_bits);
}
#endif

}  // namespace

void clear_cell(pic_cell* cell) {
#if VEXALO_WIDE_TRANSPOSE
    static const bool wide = wide_transposition_available();
    if (wide) return clear_printed_wide(cell);
#endif
    blank_bytes<16, CELL_PRINTED>(cell->cell_bits);
}

void clear_cells(pic_cell* const* cells) {
    for (int i = 0; i < MAX_PICS_PER_ROW; ++i) clear_cell(cells[i]);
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

// Fills sums with the sum of dot_mask[k] over the dots k < dots that byte
// pattern b holds, modulo 256, for every b; returns it.
const uint8_t* mask_sums(const uint8_t* dot_mask, int dots, uint8_t* sums) {
    for (int b = 0; b < 256; ++b) {
        int sum = 0;
        for (int k = 0; k < dots; ++k)
            if (b & inbit[k]) sum += dot_mask[k];
        sums[b] = static_cast<uint8_t>(sum);
    }
    return sums;
}

// The dot row of a column pass each bit of a pass byte takes when every
// mask of the pass's rows is a single bit of its own; false else.
bool single_bit_rows(const uint8_t* dot_mask, int dots, int8_t* bit_row) {
    unsigned used = 0;
    for (int k = 0; k < dots; ++k) {
        const uint8_t m = dot_mask[k];
        // m & (m - 1) clears the lowest bit (std::has_single_bit calls a
        // library popcount on the base instruction set).
        if (m == 0 || (m & (m - 1)) != 0 || (used & m) != 0) return false;
        used |= m;
        bit_row[std::countl_zero(m)] = static_cast<int8_t>(k);
    }
    return true;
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

// Places the bytes of one source row from byte col on (n of them), byte by
// byte: for the rows a reader's piece cuts, and for raster graphics of fewer
// than 8 dots a byte.
void place_row_bytes(const placement_geometry& geo, const uint8_t* bytes, int n, long y, long col,
                     pic_cell* cell) {
    for (int i = 0; i < n; ++i) {
        const long x0 = (col + i) * 8 + cell->left_margin;
        if (x0 >= CELL_COLS) return;
        if (bytes[i]) place_byte(geo, bytes[i], static_cast<int>(y), static_cast<int>(x0), cell);
    }
}

namespace dt = dot_transpose;

constexpr int PASSES_IN_BUFFER = CELL_BITS / CELL_COLS;  // whole passes cell_bits holds

// Adds the n column bytes of a pass to out: as they are, or through sums.
void add_column_bytes(const dt::bytes16 columns[8], int n, const uint8_t* sums, uint8_t* out) {
    if (sums) {
        uint8_t bytes[8 * dt::LANES];
        std::memcpy(bytes, columns, sizeof bytes);
        for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(out[i] + sums[bytes[i]]);
        return;
    }
#pragma GCC unroll 8
    for (int m = 0; m < 8; ++m) {
        uint8_t* at = out + dt::LANES * m;
        const int left = n - dt::LANES * m;
        if (left >= dt::LANES) {
            dt::bytes16 o;
            std::memcpy(&o, at, dt::LANES);
            o += columns[m];
            std::memcpy(at, &o, dt::LANES);
            continue;
        }
        uint8_t bytes[dt::LANES];
        std::memcpy(bytes, &columns[m], dt::LANES);
        int i = 0;
        if (left >= 8) {
            uint64_t o, add;
            std::memcpy(&o, at, 8);
            std::memcpy(&add, bytes, 8);
            o = add_bytes(o, add);
            std::memcpy(at, &o, 8);
            i = 8;
        }
        for (; i < left; ++i) at[i] = static_cast<uint8_t>(at[i] + bytes[i]);
        return;
    }
}

// Half h of a vector (the vector itself when it has one pass).
template <int H, typename V>
[[gnu::always_inline]] inline dt::bytes16 half_of(const V& v) {
    if constexpr (sizeof(V) == dt::LANES)
        return v;
    else if constexpr (H == 0)
        return __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    else
        return __builtin_shufflevector(v, v, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                       30, 31);
}

// Adds the column bytes of the pass in half H of the vectors to out: when
// whole, all 128 of them (those past the picture's columns are 0 and fall
// in the cell's buffer), else only its first n, through the sums.
template <int H, typename V>
[[gnu::always_inline]] inline void add_pass(const V columns[8], const uint8_t* sums, bool whole,
                                            int n, uint8_t* out) {
    if (whole) {
#pragma GCC unroll 8
        for (int m = 0; m < 8; ++m) {
            dt::bytes16 o;
            std::memcpy(&o, out + dt::LANES * m, dt::LANES);
            o += half_of<H>(columns[m]);
            std::memcpy(out + dt::LANES * m, &o, dt::LANES);
        }
        return;
    }
    dt::bytes16 half[8];
    for (int m = 0; m < 8; ++m) half[m] = half_of<H>(columns[m]);
    add_column_bytes(half, n, sums, out);
}

// Column graphics, whole source rows first_row to end_row - 1 (rows points
// at the first), N / 16 passes at a time. A cell row holds at most 15 source
// bytes, so the bytes of a cell row are one 16-byte row of the stage, which
// is blank above and below the picture (and below the cell's bottom edge,
// which the rows of a pass of fewer than 8 dots, or the second pass of a
// vector, can reach). STANDARD: 8 dots a byte, row k of a pass in bit 7 - k,
// as nearly every definition has it, so that every stage row a pass reads
// lies at a fixed place.
template <int N, bool STANDARD>
[[gnu::always_inline]] inline void place_column_passes(const placement_geometry& geo,
                                                       const uint8_t* rows, long first_row,
                                                       long end_row, pic_cell* cell) {
    using V = typename dt::vec<N>::bytes;
    constexpr int K = N / dt::LANES;  // passes a vector holds
    constexpr int STAGE_ROWS = CELL_ROWS + 8 * (K + 1);
    const int r = cell->row_bytes, left = cell->left_margin;
    const int d = STANDARD ? 8 : geo.dots_per_byte;
    const int y_first = static_cast<int>(std::min<long>(cell->top_margin + first_row, CELL_ROWS));
    const int y_end = static_cast<int>(std::min<long>(cell->top_margin + end_row, CELL_ROWS));
    if (left >= CELL_COLS || y_first >= y_end) return;
    const int cols = std::min(r, (CELL_COLS - left + 7) / 8);
    const int first_pass = y_first / d;
    const int last_pass = std::min((y_end - 1) / d, PASSES_IN_BUFFER - 1);
    if (first_pass > last_pass) return;
    const int stage_end = (first_pass + K * ((last_pass - first_pass) / K + 1)) * d;

    alignas(32) uint8_t stage[STAGE_ROWS][dt::LANES];
    for (int y = first_pass * d; y < y_first; ++y) std::memset(stage[y], 0, dt::LANES);
    // The rows whose 16 bytes can be loaded whole, then the others.
    const long readable = (end_row - first_row) * r;
    const long whole_rows = readable < dt::LANES ? 0 : (readable - dt::LANES) / r + 1;
    const int whole_end =
        y_first + static_cast<int>(std::clamp<long>(whole_rows, 0, y_end - y_first));
    const dt::bytes16 lanes = dt::lanes_below(cols);
#pragma GCC unroll 4
    for (int y = y_first; y < whole_end; ++y) {
        dt::bytes16 row;
        std::memcpy(&row, rows + static_cast<size_t>(y - y_first) * r, dt::LANES);
        row &= lanes;
        std::memcpy(stage[y], &row, dt::LANES);
    }
    for (int y = whole_end; y < y_end; ++y) {
        const dt::bytes16 row =
            dt::load_near_end(rows + static_cast<size_t>(y - y_first) * r, cols);
        std::memcpy(stage[y], &row, dt::LANES);
    }
    for (int y = y_end; y < stage_end; ++y) std::memset(stage[y], 0, dt::LANES);

    // The stage row each bit of a pass takes, counted from the pass's first;
    // a bit no row takes reads that row and is cleared. Kept in locals, as
    // the stores to the cell could alias geo.
    size_t row_at[8];
    V keep[8];
    bool every_bit = true;
    for (int i = 0; i < 8; ++i) {
        const bool used = STANDARD || geo.bit_row[i] >= 0;
        row_at[i] = STANDARD ? i : static_cast<size_t>(used ? geo.bit_row[i] : 0);
        keep[i] = used ? ~V{} : V{};
        every_bit = every_bit && used;
    }
    const uint8_t* sums = geo.column_bytes;
    const int n = std::min(8 * cols, CELL_COLS - left);
    // Whole vectors when nothing is cut at the right edge or the buffer's end.
    const bool whole =
        !sums && n == 8 * cols && CELL_COLS * last_pass + left + 8 * dt::LANES <= CELL_BITS;
    const uint8_t* pass_rows = stage[first_pass * d];
    for (int p = first_pass; p <= last_pass; p += K, pass_rows += K * d * dt::LANES) {
        V pass[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            // Pass p in the first 16 bytes, pass p + 1 in the next.
            for (int h = 0; h < K; ++h)
                std::memcpy(reinterpret_cast<uint8_t*>(&pass[i]) + dt::LANES * h,
                            pass_rows + (row_at[i] + static_cast<size_t>(h * d)) * dt::LANES,
                            dt::LANES);
            if (!STANDARD && !every_bit) pass[i] &= keep[i];
        }
        V columns[8];
        dt::transpose<N>(pass, columns);
        add_pass<0>(columns, sums, whole, n, cell->cell_bits + CELL_COLS * p + left);
        if (K == 2 && p + 1 <= last_pass)
            add_pass<1>(columns, sums, whole, n, cell->cell_bits + CELL_COLS * (p + 1) + left);
    }
}

// The picture of every Print Shop library, and of most shapes: 11 bytes by
// 52 rows, centred 6 rows down and 16 dots in. Placed whole with the usual
// masks, its rows lie at fixed places: each is loaded straight from the
// picture, the cell rows above and below it are blank, and no stage is made.
constexpr int FIXED_R = 11, FIXED_H = 52, FIXED_TOP = 6, FIXED_LEFT = 16;
constexpr int FIXED_BYTES = FIXED_R * FIXED_H;

// Whether the cell is placed as that picture (whose FIXED_BYTES then give
// its rows).
bool is_fixed_picture(const pic_cell* cell) {
    return cell->row_bytes == FIXED_R && cell->top_margin == FIXED_TOP &&
           cell->left_margin == FIXED_LEFT;
}

// Cell row y of the fixed picture: its 11 bytes in lanes 0 to 10, the next
// row's first bytes after them (their column bytes are never added). The
// last row, which a whole load would read past the picture, is loaded from 5
// bytes earlier and moved down.
[[gnu::always_inline]] inline dt::bytes16 fixed_row(const uint8_t* rows, int y) {
    const int s = y - FIXED_TOP;
    if (s < 0 || s >= FIXED_H) return dt::bytes16{};
    dt::bytes16 v;
    if (s * FIXED_R + dt::LANES <= FIXED_BYTES) {
        std::memcpy(&v, rows + s * FIXED_R, dt::LANES);
        return v;
    }
    static_assert((FIXED_H - 2) * FIXED_R + dt::LANES <= FIXED_BYTES);
    static_assert((FIXED_H - 1) * FIXED_R - (FIXED_BYTES - dt::LANES) == 5);
    std::memcpy(&v, rows + FIXED_BYTES - dt::LANES, dt::LANES);
    return __builtin_shufflevector(v, dt::bytes16{}, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16,
                                   16, 16, 16);
}

// The 32-byte vector of low, then high.
template <typename V>
[[gnu::always_inline]] inline void join(V& out, const dt::bytes16& low, const dt::bytes16& high) {
    out = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                  16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
}

// Stores the 88 column bytes of the pass in half H (five whole vectors, and
// the first 8 bytes of the sixth) and blanks the pass's 16 bytes either
// side of them (its margins), so that the pass holds the picture alone
// whatever it held before.
template <int H, typename V>
[[gnu::always_inline]] inline void put_fixed_pass(const V columns[8], uint8_t* out) {
    static_assert(8 * FIXED_R == 5 * dt::LANES + 8);
    static_assert(FIXED_LEFT == dt::LANES && CELL_COLS - FIXED_LEFT - 8 * FIXED_R == dt::LANES);
    const dt::bytes16 first8 = {255, 255, 255, 255, 255, 255, 255, 255};
#pragma GCC unroll 6
    for (int m = 0; m < 6; ++m) {
        const dt::bytes16 c = m < 5 ? half_of<H>(columns[m]) : half_of<H>(columns[m]) & first8;
        std::memcpy(out + dt::LANES * m, &c, dt::LANES);
    }
    blank_bytes<dt::LANES, dt::LANES>(out - FIXED_LEFT);
    blank_bytes<dt::LANES, dt::LANES>(out + 8 * FIXED_R);
}

// The fixed picture, pass by pass, written over the printed part, which
// then holds nothing else: the passes as above, and the rest of the part
// (below the cell's eight passes) blanked.
template <int N>
[[gnu::always_inline]] inline void write_fixed_picture(const uint8_t* rows, pic_cell* cell) {
    using V = typename dt::vec<N>::bytes;
    constexpr int K = N / dt::LANES;  // passes a vector holds
    constexpr int PASSES = CELL_ROWS / 8;
    static_assert(FIXED_TOP + FIXED_H <= CELL_ROWS && FIXED_LEFT + 8 * FIXED_R <= CELL_COLS);
#pragma GCC unroll 8
    for (int p = 0; p < PASSES; p += K) {
        V pass[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) {
            // Joined in registers: through memory, two 16-byte halves stored
            // and loaded as one vector would wait for each other.
            const dt::bytes16 row = fixed_row(rows, 8 * p + i);
            if constexpr (K == 2)
                join(pass[i], row, fixed_row(rows, 8 * (p + 1) + i));
            else
                pass[i] = row;
        }
        V columns[8];
        dt::transpose<N>(pass, columns);
        put_fixed_pass<0>(columns, cell->cell_bits + CELL_COLS * p + FIXED_LEFT);
        if (K == 2) put_fixed_pass<1>(columns, cell->cell_bits + CELL_COLS * (p + 1) + FIXED_LEFT);
    }
    blank_bytes<N, CELL_PRINTED - CELL_COLS * PASSES>(cell->cell_bits + CELL_COLS * PASSES);
}

// The usual definition, or any other.
template <int N>
[[gnu::always_inline]] inline void place_column_rows_in(const placement_geometry& geo,
                                                        const uint8_t* rows, long first_row,
                                                        long end_row, pic_cell* cell) {
    if (geo.standard_columns)
        place_column_passes<N, true>(geo, rows, first_row, end_row, cell);
    else
        place_column_passes<N, false>(geo, rows, first_row, end_row, cell);
}

void place_column_rows_portable(const placement_geometry& geo, const uint8_t* rows, long first_row,
                                long end_row, pic_cell* cell) {
    place_column_rows_in<16>(geo, rows, first_row, end_row, cell);
}

#if VEXALO_WIDE_TRANSPOSE
[[gnu::target("avx2")]] void place_column_rows_wide(const placement_geometry& geo,
                                                    const uint8_t* rows, long first_row,
                                                    long end_row, pic_cell* cell) {
    place_column_rows_in<32>(geo, rows, first_row, end_row, cell);
}
#endif

void place_column_rows(const placement_geometry& geo, const uint8_t* rows, long first_row,
                       long end_row, pic_cell* cell) {
#if VEXALO_WIDE_TRANSPOSE
    if (geo.wide) return place_column_rows_wide(geo, rows, first_row, end_row, cell);
#endif
    place_column_rows_portable(geo, rows, first_row, end_row, cell);
}

void write_fixed_columns_portable(const uint8_t* rows, pic_cell* cell) {
    write_fixed_picture<16>(rows, cell);
}

#if VEXALO_WIDE_TRANSPOSE
[[gnu::target("avx2")]] void write_fixed_columns_wide(const uint8_t* rows, pic_cell* cell) {
    write_fixed_picture<32>(rows, cell);
}
#endif

// Raster graphics of 8 dots a byte, whole source rows: a source byte covers
// one printer byte, or parts of two when the left margin is not a multiple
// of 8; printer bytes past the row's 15 hold dots beyond the cell's edge.
void place_raster_rows(const placement_geometry& geo, const uint8_t* rows, long first_row,
                       long end_row, pic_cell* cell) {
    const int r = cell->row_bytes, shift = cell->left_margin % 8;
    const int room = RASTER_ROW_BYTES - cell->left_margin / 8;  // printer bytes from the picture's
    if (room <= 0) return;
    const int cols = std::min(r, room);
    const uint8_t* sums = geo.raster_bytes;
    for (long s = first_row; s < end_row && cell->top_margin + s < CELL_ROWS; ++s) {
        const uint8_t* in = rows + (s - first_row) * r;
        uint8_t* out =
            cell->cell_bits + RASTER_ROW_BYTES * (cell->top_margin + s) + cell->left_margin / 8;
        if (shift == 0) {
            for (int c = 0; c < cols; ++c) out[c] = static_cast<uint8_t>(out[c] + sums[in[c]]);
            continue;
        }
        for (int c = 0; c < cols; ++c) {
            out[c] = static_cast<uint8_t>(out[c] + sums[in[c] >> shift]);
            if (c + 1 < room)
                out[c + 1] = static_cast<uint8_t>(out[c + 1] + sums[(in[c] << (8 - shift)) & 0xFF]);
        }
    }
}

// The same for the masks 128, 64, ... 1, a source row at a time: the row
// shifted right by the margin's odd dots, the dots it pushes out moved into
// the next byte. The vector reaches past the picture's printer bytes (never
// past cell_bits: raster rows use the first 960 bytes), adding 0 there; as
// it reaches into the next dot row, the even rows are placed before the odd
// ones, so that no row waits for the one before it to be stored.
void place_raster_rows_as_is(const uint8_t* rows, long first_row, long end_row, pic_cell* cell) {
    static_assert(RASTER_ROW_BYTES * CELL_ROWS + dt::LANES <= CELL_BITS);
    const int r = cell->row_bytes, shift = cell->left_margin % 8;
    const int room = RASTER_ROW_BYTES - cell->left_margin / 8;
    end_row = std::min<long>(end_row, CELL_ROWS - cell->top_margin);
    if (room <= 0) return;
    const int cols = std::min(r, room);
    const dt::bytes16 lanes = dt::lanes_below(cols);
    const dt::bytes16 kept = dt::lanes_below(std::min(cols + (shift ? 1 : 0), room));
    const uint8_t* end = rows + (end_row - first_row) * r;
    const uint64_t high = 0x0101010101010101ULL * (0xFFu >> shift);
    const uint64_t low = 0x0101010101010101ULL * ((0xFFu << (8 - shift)) & 0xFF);
    for (long parity = 0; parity < 2; ++parity)
        for (long s = first_row + parity; s < end_row; s += 2) {
            dt::bytes16 add = dt::load(rows + (s - first_row) * r, cols, lanes, end);
            if (shift) {
                const dt::words2 w = reinterpret_cast<dt::words2>(add);
                const dt::bytes16 right = reinterpret_cast<dt::bytes16>((w >> shift) & high);
                const dt::bytes16 out = reinterpret_cast<dt::bytes16>((w << (8 - shift)) & low);
                add = right | dt::next_lane(out);
            }
            add &= kept;
            uint8_t* at =
                cell->cell_bits + RASTER_ROW_BYTES * (cell->top_margin + s) + cell->left_margin / 8;
            dt::bytes16 o;
            std::memcpy(&o, at, dt::LANES);
            o += add;
            std::memcpy(at, &o, dt::LANES);
        }
}

// The fixed picture in raster graphics, masks 128, 64, ... 1, margin two
// whole bytes, written over the part: each dot row is one 16-byte store (2
// blank, the picture's 11, 2 blank, and the next row's always-blank first
// byte); the rows around it are blanked.
void write_fixed_raster_picture(const uint8_t* rows, pic_cell* cell) {
    static_assert(FIXED_LEFT / 8 == 2 && FIXED_R == 11 && RASTER_ROW_BYTES == dt::LANES - 1);
    static_assert(FIXED_LEFT / 8 + FIXED_R < RASTER_ROW_BYTES);
    constexpr int BELOW = RASTER_ROW_BYTES * (FIXED_TOP + FIXED_H);
    uint8_t* bits = cell->cell_bits;
    blank_bytes<dt::LANES, RASTER_ROW_BYTES * FIXED_TOP>(bits);
    // The row moved two lanes up as a whole (a byte shift, which the base
    // instruction set has, unlike a byte shuffle), then lanes 2 to 12 kept.
    const dt::bytes16 lanes = {0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
#pragma GCC unroll 52
    for (int s = 0; s < FIXED_H; ++s) {
        const dt::bytes16 v = fixed_row(rows, FIXED_TOP + s);
        const dt::bytes16 row = __builtin_shufflevector(dt::bytes16{}, v, 14, 15, 16, 17, 18, 19,
                                                        20, 21, 22, 23, 24, 25, 26, 27, 28, 29);
        const dt::bytes16 stored = row & lanes;
        std::memcpy(bits + RASTER_ROW_BYTES * (FIXED_TOP + s), &stored, dt::LANES);
    }
    blank_bytes<dt::LANES, CELL_PRINTED - BELOW>(bits + BELOW);
}

void place_whole_rows(const placement_geometry& geo, const uint8_t* rows, long first_row,
                      long end_row, pic_cell* cell) {
    if (geo.column) {
        place_column_rows(geo, rows, first_row, end_row, cell);
    } else if (geo.raster_as_is) {
        place_raster_rows_as_is(rows, first_row, end_row, cell);
    } else if (geo.raster_bytes) {
        place_raster_rows(geo, rows, first_row, end_row, cell);
    } else {
        const int r = cell->row_bytes;
        for (long s = first_row; s < end_row && cell->top_margin + s < CELL_ROWS; ++s)
            place_row_bytes(geo, rows + (s - first_row) * r, r, cell->top_margin + s, 0, cell);
    }
}

}  // namespace

bool wide_transposition_available() {
#if VEXALO_WIDE_TRANSPOSE
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

placement_geometry placement_geometry_of(const printer_def& def, uint8_t* sums) {
    placement_geometry geo{};
    geo.column = def.graphics_mode == 1;
    geo.wide = wide_transposition_available();
    geo.dots_per_byte = bounded_dots_per_byte(def);
    std::memcpy(geo.dot_mask, def.dot_mask, sizeof geo.dot_mask);
    if (!geo.column) {
        geo.raster_bytes = geo.dots_per_byte == 8 ? mask_sums(geo.dot_mask, 8, sums) : nullptr;
        geo.raster_as_is = geo.raster_bytes && std::memcmp(geo.dot_mask, inbit, 8) == 0;
    } else {
        std::memset(geo.bit_row, -1, sizeof geo.bit_row);
        if (!single_bit_rows(geo.dot_mask, geo.dots_per_byte, geo.bit_row)) {
            for (int k = 0; k < 8; ++k)
                geo.bit_row[k] = static_cast<int8_t>(k < geo.dots_per_byte ? k : -1);
            geo.column_bytes = mask_sums(geo.dot_mask, geo.dots_per_byte, sums);
        }
        geo.standard_columns = geo.dots_per_byte == 8 && !geo.column_bytes;
        for (int i = 0; i < 8; ++i)
            geo.standard_columns = geo.standard_columns && geo.bit_row[i] == i;
    }
    return geo;
}

// The rows a piece cuts are placed byte by byte, the whole rows between them
// row by row.
void place_dots(const placement_geometry& geo, long first, int n, const uint8_t* bytes,
                pic_cell* cell) {
    const int r = cell->row_bytes;
    if (r == 0 || n <= 0) return;
    long row = first / r;
    const long col = first % r;
    int done = 0;
    if (col != 0) {
        done = static_cast<int>(std::min<long>(n, r - col));
        if (cell->top_margin + row < CELL_ROWS)
            place_row_bytes(geo, bytes, done, cell->top_margin + row, col, cell);
        ++row;
    }
    const long whole = (n - done) / r;
    if (whole > 0) place_whole_rows(geo, bytes + done, row, row + whole, cell);
    done += static_cast<int>(whole * r);
    row += whole;
    if (done < n && cell->top_margin + row < CELL_ROWS)
        place_row_bytes(geo, bytes + done, n - done, cell->top_margin + row, 0, cell);
}

void place_picture_over(const placement_geometry& geo, int n, const uint8_t* bytes,
                        pic_cell* cell) {
    if (n == FIXED_BYTES && is_fixed_picture(cell)) {
        if (geo.column && geo.standard_columns) {
#if VEXALO_WIDE_TRANSPOSE
            if (geo.wide) return write_fixed_columns_wide(bytes, cell);
#endif
            return write_fixed_columns_portable(bytes, cell);
        }
        if (!geo.column && geo.raster_as_is) return write_fixed_raster_picture(bytes, cell);
    }
    clear_cell(cell);
    place_dots(geo, 0, n, bytes, cell);
}

void movepictotable(const placement_geometry& geo, int n, const uint8_t* bytes, pic_cell* cell) {
    place_dots(geo, 0, n, bytes, cell);
}
