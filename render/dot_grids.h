// The dots of one page gathered on the dot grids the stream used, so that a
// page writer draws each grid once (one image per grid) instead of once per
// band. Bands on the same pitch and phase share a grid; rows are allocated
// only where dots fall, so a page costs what it prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/page_sink.h"

namespace vexalo::render {

// One regular grid of dots covering the page: dot (c, r) has its cell's
// top-left corner at (x0 + c * dx, y0 + r * dy). Bits are MSB first.
struct DotGrid {
    Unit x0 = 0, y0 = 0, dx = 0, dy = 0;
    int columns = 0, rows = 0;
    std::size_t stride = 0;                       // bytes a row
    std::vector<std::vector<std::uint8_t>> bits;  // one entry a row, empty until used

    bool dot(int c, int r) const;
    // The rows and byte columns holding any dot; empty when first > last.
    int first_row = 0, last_row = -1;
    std::size_t first_byte = 0, last_byte = 0;
};

class PageDots {
  public:
    // Grids and bytes one page may hold; a band past them is counted, not kept.
    static constexpr std::size_t kMaxGrids = 32;
    static constexpr std::size_t kMaxBytes = std::size_t{10} << 20;

    void begin(const PageGeometry& page);
    void add(const DotBand& band);
    const std::vector<DotGrid>& grids() const { return grids_; }
    // The grids, leaving the page empty.
    std::vector<DotGrid> take_grids();
    // Bands left out on this page because the limits above were reached.
    int dropped_bands() const { return dropped_; }

  private:
    DotGrid* grid_for(const DotBand& band);
    std::uint8_t* row(DotGrid& grid, int r);
    bool add_row(DotGrid& grid, int r, int c0, const std::uint8_t* src, int columns);
    static void mark(DotGrid& grid, int r, std::size_t first_byte, std::size_t last_byte);

    PageGeometry page_;
    std::vector<DotGrid> grids_;
    std::size_t bytes_ = 0;
    int dropped_ = 0;
};

// The bit of a row given MSB first.
inline bool bit_at(const std::uint8_t* row, int c) {
    return (row[c >> 3] >> (7 - (c & 7))) & 1;
}

}  // namespace vexalo::render
