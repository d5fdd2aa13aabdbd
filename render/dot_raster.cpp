#include "render/dot_raster.h"

#include <algorithm>
#include <vector>

namespace vexalo::render {

namespace {

// The pixel edges of a run of n cells from `from` (in units), each `pitch`
// long: the run covers every pixel it touches, and its pixels are shared
// out among the cells as evenly as whole pixels allow, as PDF readers
// scale an image onto the page.
class Edges {
  public:
    Edges(Unit from, Unit pitch, long long n, int dpi) : n_(std::max<long long>(n, 1)) {
        const long long k = kUnitsPerInch;
        first_ = floor_div(static_cast<long long>(from) * dpi, k);
        const long long end = from + static_cast<long long>(pitch) * n_;
        pixels_ = floor_div(end * dpi, k) + 1 - first_;
    }
    // The first pixel of cell i (0 <= i <= n).
    long long operator()(long long i) const { return first_ + i * pixels_ / n_; }

  private:
    static long long floor_div(long long a, long long b) {
        return a >= 0 ? a / b : -((-a + b - 1) / b);
    }
    long long n_, first_ = 0, pixels_ = 0;
};

struct Span {
    int x0, x1;
};

// The pixel spans of one grid row: runs of neighbouring dots, each from
// its first cell's left edge to its last cell's right edge.
void row_spans(const DotGrid& grid, const std::vector<std::uint8_t>& row, const Edges& x_edge,
               std::vector<Span>& spans) {
    spans.clear();
    const int base = static_cast<int>(grid.first_byte * 8);
    int c = base;
    const int end = std::min(grid.columns, static_cast<int>((grid.last_byte + 1) * 8));
    while (c < end) {
        if (!row[static_cast<std::size_t>(c >> 3)]) {
            c = (c | 7) + 1;
            continue;
        }
        if (!bit_at(row.data(), c)) {
            ++c;
            continue;
        }
        const int first = c;
        while (c < end && bit_at(row.data(), c)) ++c;
        const auto x0 = static_cast<int>(x_edge(first - base)),
                   x1 = static_cast<int>(x_edge(c - base)) - 1;
        if (x1 >= x0) spans.push_back({x0, x1});
    }
}

}  // namespace

void rasterise_grid(const DotGrid& grid, int dpi, int top, int rows,
                    const std::function<void(int y, int x0, int x1)>& ink) {
    if (grid.first_row > grid.last_row || rows <= 0) return;
    const long long first_column = static_cast<long long>(grid.first_byte) * 8;
    const Edges x_edge(grid.x0 + first_column * grid.dx, grid.dx,
                       static_cast<long long>(grid.last_byte - grid.first_byte + 1) * 8, dpi);
    const Edges y_edge(grid.y0 + static_cast<Unit>(grid.first_row) * grid.dy, grid.dy,
                       grid.last_row - grid.first_row + 1, dpi);
    const long long bottom = static_cast<long long>(top) + rows;
    std::vector<Span> spans;
    for (int r = grid.first_row; r <= grid.last_row; ++r) {
        const long long i = r - grid.first_row;
        const long long y0 = std::max<long long>(y_edge(i), top);
        const long long y1 = std::min(y_edge(i + 1), bottom);
        if (y0 >= bottom) break;
        const auto& row = grid.bits[static_cast<std::size_t>(r)];
        if (y1 <= y0 || row.empty()) continue;
        row_spans(grid, row, x_edge, spans);
        for (long long y = y0; y < y1; ++y)
            for (const Span& s : spans) ink(static_cast<int>(y), s.x0, s.x1);
    }
}

}  // namespace vexalo::render
