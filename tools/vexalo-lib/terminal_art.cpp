#include "tools/vexalo-lib/terminal_art.h"

#include "base/cp437.h"

namespace {

// A drawing's own pixels, each covering a rectangle of printer dots. Across,
// a dot is 72/120 of a dot down, so 5/3 dots across match one dot down.
struct Grid {
    int dots_per_pixel_down;  // 1 for Braille, 2 for half blocks
    int pixels_across_per_char, pixels_down_per_char;
};

Grid grid_of(DrawStyle style) {
    return style == DrawStyle::braille ? Grid{1, 2, 4} : Grid{2, 1, 2};
}

// A pixel is on when any dot it covers is set, so thin lines stay.
bool pixel(const Bitmap& dots, const Grid& g, int px, int py) {
    const int x0 = px * 5 * g.dots_per_pixel_down / 3;
    const int x1 = (px + 1) * 5 * g.dots_per_pixel_down / 3;
    for (int y = py * g.dots_per_pixel_down; y < (py + 1) * g.dots_per_pixel_down; ++y)
        for (int x = x0; x < std::max(x1, x0 + 1); ++x)
            if (dots.get(x, y)) return true;
    return false;
}

// Braille dots 1-8 by their place in the 2 x 4 cell.
constexpr int BRAILLE_BIT[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

void append_char(std::string& line, DrawStyle style, const bool on[4][2]) {
    if (style == DrawStyle::braille) {
        int bits = 0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                if (on[r][c]) bits |= BRAILLE_BIT[r][c];
        append_utf8(line, bits ? char32_t(0x2800 + bits) : U' ');
        return;
    }
    const int halves = (on[0][0] ? 1 : 0) | (on[1][0] ? 2 : 0);
    if (style == DrawStyle::ascii) {
        line += " \",#"[halves];
        return;
    }
    static const char32_t blocks[4] = {U' ', U'\u2580', U'\u2584', U'\u2588'};
    append_utf8(line, blocks[halves]);
}

}  // namespace

std::vector<std::string> draw_picture(const Bitmap& dots, DrawStyle style) {
    const Grid g = grid_of(style);
    const int pixels_across =
        (dots.width * 3 + 5 * g.dots_per_pixel_down - 1) / (5 * g.dots_per_pixel_down);
    const int pixels_down = (dots.height + g.dots_per_pixel_down - 1) / g.dots_per_pixel_down;
    const int cols = (pixels_across + g.pixels_across_per_char - 1) / g.pixels_across_per_char;
    const int rows = (pixels_down + g.pixels_down_per_char - 1) / g.pixels_down_per_char;
    std::vector<std::string> lines;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int col = 0; col < cols; ++col) {
            bool on[4][2] = {};
            for (int r = 0; r < g.pixels_down_per_char; ++r)
                for (int c = 0; c < g.pixels_across_per_char; ++c)
                    on[r][c] = pixel(dots, g, col * g.pixels_across_per_char + c,
                                     row * g.pixels_down_per_char + r);
            append_char(line, style, on);
        }
        lines.push_back(line);
    }
    return lines;
}
