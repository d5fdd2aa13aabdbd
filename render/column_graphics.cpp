/*
 * Turns printer bit-image data, which arrives column by column, into rows of packed pixels. A mode
 * number is first resolved to a ColumnMode giving dot spacing, bytes per column and row count;
 * columns_to_rows then uses that layout to walk the data. Unknown modes still get a byte count, so
 * the length of their data can be worked out even though they are not printable.
 */
#include "render/column_graphics.h"

#include <cstring>

#include "render/units.h"

namespace vexalo::render {

namespace {

constexpr ColumnMode eight_dot(int dpi, Unit dy) {
    return {per_inch(dpi), dy, 1, 8, true};
}
constexpr ColumnMode twenty_four_dot(int dpi) {
    return {per_inch(dpi), per_inch(180), 3, 24, true};
}

ColumnMode unknown_mode(int m) {
    ColumnMode mode;
    mode.printable = false;
    // The range 71 to 73 is tested first because it also satisfies m >= 32: 72 gives 6 bytes, 40
    // gives 3 and 5 gives 1.
    mode.bytes_per_column = m >= 71 && m <= 73 ? 6 : m >= 32 ? 3 : 1;
    return mode;
}

// Transposes 8 columns of one byte into 8 row bytes (row 0 = the bits 7).
std::uint64_t transpose8(std::uint64_t x) {
    // The classic three-step exchange of 2x2, 4x4 and 1x1 blocks.
    std::uint64_t t;
    // t marks the bits that differ from their partner across the diagonal, and the XOR below flips
    // both, which swaps them. The later steps do the same for 2x2 and 4x4 blocks.
    t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    x = x ^ t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x = x ^ t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x = x ^ t ^ (t << 28);
    return x;
}

}  // namespace

ColumnMode column_mode(int m, EscpFamily family) {
    const bool lq = family == EscpFamily::twenty_four_pin;
    const Unit dy = lq ? per_inch(60) : per_inch(72);
    switch (m) {
        case 0:
            return eight_dot(60, dy);
        case 1:
            return eight_dot(120, dy);
        case 2:
            return eight_dot(120, dy);
        case 3:
            return eight_dot(240, dy);
        case 4:
            return eight_dot(80, dy);
        case 6:
            return eight_dot(90, dy);
        default:
            break;
    }
    // Modes 5 and 7 exist only outside the 24-pin family; there they fall through to unknown_mode.
    if (!lq) {
        if (m == 5) return eight_dot(72, dy);
        if (m == 7) return eight_dot(144, dy);
        return unknown_mode(m);
    }
    switch (m) {
        case 32:
            return twenty_four_dot(60);
        case 33:
            return twenty_four_dot(120);
        case 38:
            return twenty_four_dot(90);
        case 39:
            return twenty_four_dot(180);
        case 40:
            return twenty_four_dot(360);
        default:
            return unknown_mode(m);
    }
}

// Nine rows need two bytes: the first holds rows 0 to 7, and bit 7 of the second is row 8.
ColumnMode nine_dot_mode(int m) {
    ColumnMode mode{m == 1 ? per_inch(120) : per_inch(60), per_inch(72), 2, 9, true};
    if (m != 0 && m != 1) mode.printable = false;
    return mode;
}

bool columns_to_rows(const std::uint8_t* data, int columns, const ColumnMode& mode,
                     std::vector<std::uint8_t>& bits, std::size_t* stride) {
    const std::size_t s = (static_cast<std::size_t>(columns) + 7) / 8;
    *stride = s;
    // Clearing everything here is what lets all-zero blocks be skipped below.
    bits.assign(s * static_cast<std::size_t>(mode.rows), 0);
    bool any = false;
    const int per = mode.bytes_per_column;
    for (int group = 0; group < per; ++group) {
        const int first_row = group * 8;
        // The last group may be partial: with 9 rows, group 1 starts at row 8 and writes one row.
        const int rows = mode.rows - first_row < 8 ? mode.rows - first_row : 8;
        for (int c0 = 0; c0 < columns; c0 += 8) {
            // Eight columns' bytes of this group, the first column in the top byte.
            std::uint64_t x = 0;
            // In a short last block the absent columns stay 0, so the padding bits of each row are
            // blank.
            const int n = columns - c0 < 8 ? columns - c0 : 8;
            for (int k = 0; k < n; ++k)
                x |=
                    static_cast<std::uint64_t>(data[static_cast<std::size_t>(c0 + k) * per + group])
                    << (56 - 8 * k);
            if (!x) continue;
            any = true;
            // After the transpose, byte r (from the top) holds bit 7 - r of
            // each column, the first column in its most significant bit.
            const std::uint64_t t = transpose8(x);
            // For example, with one byte per column, 0x01 in column 11 sets 0x10 in byte 1 of row
            // 7.
            for (int r = 0; r < rows; ++r)
                bits[static_cast<std::size_t>(first_row + r) * s +
                     static_cast<std::size_t>(c0 / 8)] =
                    static_cast<std::uint8_t>(t >> (56 - 8 * r));
        }
    }
    return any;
}

}  // namespace vexalo::render
