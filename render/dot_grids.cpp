/*
 * Gathers the dot bands of a page into shared bit grids, which a page writer then reads or takes
 * away. Each band is matched to a grid by pitch and phase, turned into a starting column and row,
 * and ORed in row by row, so overlapping passes merge. The page size given at the start fixes the
 * size of every grid, so it must be set before bands are added. Limits on grids and bytes are met
 * by leaving dots out and counting the band.
 */
#include "render/dot_grids.h"

#include <algorithm>

namespace vexalo::render {

namespace {

Unit phase(Unit at, Unit pitch) {
    // The second remainder brings negative positions into 0..pitch-1: -3 on a pitch of 10 gives 7.
    return ((at % pitch) + pitch) % pitch;
}

// Cells of the given pitch from the origin that reach into [0, extent).
int cells_within(Unit origin, Unit pitch, Unit extent) {
    // Rounds up so a cell cut by the page edge counts: origin 7, pitch 10 and extent 100 give 10
    // cells, the last starting at 97.
    return extent <= origin ? 0 : static_cast<int>((extent - origin + pitch - 1) / pitch);
}

}  // namespace

bool DotGrid::dot(int c, int r) const {
    if (c < 0 || r < 0 || c >= columns || r >= rows || bits[r].empty()) return false;
    return bit_at(bits[r].data(), c);
}

void PageDots::begin(const PageGeometry& page) {
    page_ = page;
    grids_.clear();
    bytes_ = 0;
    dropped_ = 0;
}

std::vector<DotGrid> PageDots::take_grids() {
    std::vector<DotGrid> grids = std::move(grids_);
    grids_.clear();
    // The byte budget starts afresh with the grids gone, but dropped_ stays readable until the
    // next begin.
    bytes_ = 0;
    return grids;
}

DotGrid* PageDots::grid_for(const DotBand& band) {
    const Unit x0 = phase(band.x, band.dx), y0 = phase(band.y, band.dy);
    for (DotGrid& g : grids_) {
        if (g.dx == band.dx && g.dy == band.dy && g.x0 == x0 && g.y0 == y0) return &g;
    }
    if (grids_.size() >= kMaxGrids) return nullptr;
    DotGrid g;
    g.x0 = x0;
    g.y0 = y0;
    g.dx = band.dx;
    g.dy = band.dy;
    g.columns = cells_within(x0, band.dx, page_.width);
    g.rows = cells_within(y0, band.dy, page_.height);
    g.stride = (static_cast<std::size_t>(g.columns) + 7) / 8;
    g.bits.resize(static_cast<std::size_t>(g.rows));
    grids_.push_back(std::move(g));
    // The pointer holds only until another grid is added, since the vector may move its elements.
    return &grids_.back();
}

std::uint8_t* PageDots::row(DotGrid& grid, int r) {
    std::vector<std::uint8_t>& bits = grid.bits[static_cast<std::size_t>(r)];
    if (bits.empty()) {
        // Only a row's first use counts against the budget; a row already allocated can still take
        // dots when the budget is spent.
        if (bytes_ + grid.stride > kMaxBytes) return nullptr;
        bits.assign(grid.stride, 0);
        bytes_ += grid.stride;
    }
    return bits.data();
}

void PageDots::mark(DotGrid& grid, int r, std::size_t first_byte, std::size_t last_byte) {
    // The initial last_row of -1 means no dots yet, so the first mark sets the bounds instead of
    // widening them. The byte range is shared by all rows of the grid.
    if (grid.first_row > grid.last_row) {
        grid.first_row = grid.last_row = r;
        grid.first_byte = first_byte;
        grid.last_byte = last_byte;
        return;
    }
    grid.first_row = std::min(grid.first_row, r);
    grid.last_row = std::max(grid.last_row, r);
    grid.first_byte = std::min(grid.first_byte, first_byte);
    grid.last_byte = std::max(grid.last_byte, last_byte);
}

// One band row ORed into a grid row at column c0 (c0 >= 0), whole bytes at
// a time; columns past the grid are cut off.
bool PageDots::add_row(DotGrid& grid, int r, int c0, const std::uint8_t* src, int columns) {
    const int room = grid.columns - c0;
    const int n = std::min(columns, room);
    if (n <= 0) return true;
    const std::size_t src_bytes = static_cast<std::size_t>(n + 7) / 8;
    // Masks stray bits after the last column: n = 10 keeps the top two bits of the second byte
    // (0xC0), n = 16 keeps the whole byte.
    const std::uint8_t tail = static_cast<std::uint8_t>(0xFF << ((8 - (n & 7)) & 7));
    bool any = false;
    for (std::size_t i = 0; i < src_bytes && !any; ++i)
        any = (i + 1 == src_bytes ? src[i] & tail : src[i]) != 0;
    // A blank row returns before row() is called, so it costs no memory and cannot count as
    // dropped.
    if (!any) return true;
    std::uint8_t* dst = row(grid, r);
    if (!dst) return false;
    const int shift = c0 & 7;
    const std::size_t base = static_cast<std::size_t>(c0 >> 3);
    std::size_t first = grid.stride, last = 0;
    for (std::size_t i = 0; i < src_bytes; ++i) {
        const std::uint8_t v = i + 1 == src_bytes ? src[i] & tail : src[i];
        if (!v) continue;
        const std::uint8_t hi = static_cast<std::uint8_t>(v >> shift);
        if (hi) {
            dst[base + i] |= hi;
            first = std::min(first, base + i);
            last = std::max(last, base + i);
        }
        // Bits pushed out of one byte go into the next: at c0 = 11 the shift is 3, and 0xFF
        // becomes 0x1F in byte 1 and 0xE0 in byte 2.
        const std::uint8_t lo = static_cast<std::uint8_t>(v << (8 - shift));
        if (shift && lo && base + i + 1 < grid.stride) {
            dst[base + i + 1] |= lo;
            first = std::min(first, base + i + 1);
            last = std::max(last, base + i + 1);
        }
    }
    if (first <= last) mark(grid, r, first, last);
    return true;
}

void PageDots::add(const DotBand& band) {
    if (band.dx <= 0 || band.dy <= 0 || band.columns <= 0 || band.rows <= 0 || !band.bits ||
        band.x < 0 || band.y < 0)
        return;
    DotGrid* grid = grid_for(band);
    if (!grid) {
        ++dropped_;
        return;
    }
    // The division is exact, as x0 is the band's own phase: x = 25 on a pitch of 10 gives x0 = 5
    // and column 2.
    const int c0 = static_cast<int>((band.x - grid->x0) / band.dx);
    const int r0 = static_cast<int>((band.y - grid->y0) / band.dy);
    bool kept_all = true;
    for (int r = 0; r < band.rows; ++r) {
        const int gr = r0 + r;
        if (gr >= grid->rows) break;
        const std::uint8_t* src = band.bits + static_cast<std::size_t>(r) * band.stride;
        // add_row stands before the && so that later rows are still tried after one fails; the
        // band is counted once, however many rows it lost.
        kept_all = add_row(*grid, gr, c0, src, band.columns) && kept_all;
    }
    if (!kept_all) ++dropped_;
}

}  // namespace vexalo::render
