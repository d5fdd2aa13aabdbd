// Placement of picture dots into the cells of the picture row table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "print/pictable.h"
#include "print/readers.h"
#include "tests/support/configured_job.h"

namespace {

class Placement : public ::testing::Test {
  protected:
    RowTable row_table;
    void SetUp() override { init_config(&vexalo_cfg); }
    // Places a Print Shop picture into cell 0.
    void place_ps(const std::vector<uint8_t>& picture) {
        set_cell_geometry(&row_table.table[0], PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
        movepictotable(ConfiguredJob().printer.geometry(), PS_PICTURE_BYTES, picture.data(),
                       &row_table.table[0]);
    }
    // The indexes and values of the cell's non-zero layout bytes.
    static std::vector<std::pair<int, int>> set_bytes(const pic_cell& cell) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < CELL_BITS; ++i)
            if (cell.cell_bits[i]) out.push_back({i, cell.cell_bits[i]});
        return out;
    }
    static std::vector<uint8_t> random_picture(unsigned seed) {
        std::mt19937 gen(seed);
        std::vector<uint8_t> picture(PS_PICTURE_BYTES);
        for (uint8_t& b : picture) b = static_cast<uint8_t>(gen());
        return picture;
    }
};

using Dots = std::vector<std::pair<int, int>>;

TEST_F(Placement, CornerDotsOfAPrintShopPictureInBothLayouts) {
    std::vector<uint8_t> top_left(PS_PICTURE_BYTES, 0), bottom_right(PS_PICTURE_BYTES, 0);
    top_left[0] = 0x80;
    bottom_right[571] = 0x01;

    place_ps(top_left);
    EXPECT_EQ(set_bytes(row_table.table[0]), (Dots{{16, 2}}));  // row 6, column 16, pass 0
    EXPECT_EQ(row_table.table[0].top_margin, 6);
    EXPECT_EQ(row_table.table[0].left_margin, 16);

    std::memset(row_table.table[0].cell_bits, 0, CELL_BITS);
    place_ps(bottom_right);
    EXPECT_EQ(set_bytes(row_table.table[0]), (Dots{{943, 64}}));  // row 57, column 103, pass 7

    vexalo_cfg.printer.graphics_mode = 0;
    std::memset(row_table.table[0].cell_bits, 0, CELL_BITS);
    place_ps(bottom_right);
    EXPECT_EQ(set_bytes(row_table.table[0]), (Dots{{867, 1}}));  // 15 x 57 + 12, dot_mask[7]

    std::memset(row_table.table[0].cell_bits, 0, CELL_BITS);
    place_ps(top_left);
    EXPECT_EQ(set_bytes(row_table.table[0]), (Dots{{15 * 6 + 2, 128}}));
}

TEST_F(Placement, ReversedDotMaskMirrorsEveryByteAndNothingElse) {
    const std::vector<uint8_t> picture = random_picture(7);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode == 1 ? "column" : "raster");
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        const uint8_t forward[8] = {128, 64, 32, 16, 8, 4, 2, 1};
        const uint8_t reversed[8] = {1, 2, 4, 8, 16, 32, 64, 128};
        std::memcpy(vexalo_cfg.printer.dot_mask, forward, 8);
        std::memset(row_table.table[0].cell_bits, 0, CELL_BITS);
        place_ps(picture);
        std::vector<uint8_t> normal(row_table.table[0].cell_bits,
                                    row_table.table[0].cell_bits + CELL_BITS);
        std::memcpy(vexalo_cfg.printer.dot_mask, reversed, 8);
        std::memset(row_table.table[0].cell_bits, 0, CELL_BITS);
        place_ps(picture);
        for (int i = 0; i < CELL_BITS; ++i) {
            uint8_t mirrored = 0;
            for (int b = 0; b < 8; ++b)
                if (normal[i] & (1 << b)) mirrored |= static_cast<uint8_t>(0x80 >> b);
            ASSERT_EQ(row_table.table[0].cell_bits[i], mirrored) << "byte " << i;
        }
    }
}

TEST_F(Placement, PictureOfNoRowsLeavesTheCellBlank) {
    const std::vector<uint8_t> picture = random_picture(1);
    set_cell_geometry(&row_table.table[0], 11, 88, 0);
    movepictotable(ConfiguredJob().printer.geometry(), 0, picture.data(), &row_table.table[0]);
    set_cell_geometry(&row_table.table[1], 0, 0, 52);
    movepictotable(ConfiguredJob().printer.geometry(), 572, picture.data(), &row_table.table[1]);
    EXPECT_TRUE(set_bytes(row_table.table[0]).empty());
    EXPECT_TRUE(set_bytes(row_table.table[1]).empty());
}

// A shape larger than the cell gets margins of 0 and shows its top-left
// 120 x 64 dots; nothing outside the cell (or wrapped into another dot row)
// is written.
TEST_F(Placement, ShapeLargerThanTheCellIsClippedToIt) {
    const int row_bytes = 25, rows = 100;  // 200 x 100 dots, every dot set
    std::vector<uint8_t> shape(row_bytes * rows, 0xFF);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode == 1 ? "column" : "raster");
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        for (pic_cell& cell : row_table.table) std::memset(cell.cell_bits, 0, CELL_BITS);
        set_cell_geometry(&row_table.table[0], row_bytes, 200, rows);
        EXPECT_EQ(row_table.table[0].top_margin, 0);
        EXPECT_EQ(row_table.table[0].left_margin, 0);
        movepictotable(ConfiguredJob().printer.geometry(), static_cast<int>(shape.size()),
                       shape.data(), &row_table.table[0]);
        const int printed = mode == 1 ? 8 * CELL_COLS : CELL_ROWS * RASTER_ROW_BYTES;
        for (int i = 0; i < CELL_BITS; ++i)
            ASSERT_EQ(row_table.table[0].cell_bits[i], i < printed ? 0xFF : 0) << "byte " << i;
        EXPECT_TRUE(set_bytes(row_table.table[1]).empty());
    }
}

// Definitions that carry a dots_per_byte outside 1..8 place as the nearest
// value in range, and never write outside the cell.
TEST_F(Placement, DotsPerByteOutsideItsRangeActsAsTheNearestValue) {
    const std::vector<uint8_t> picture = random_picture(3);
    for (int mode : {1, 0}) {
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        for (auto [odd, in_range] : {std::pair{0, 1}, {-300, 1}, {9, 8}, {1000, 8}}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " dots_per_byte " << odd);
            vexalo_cfg.printer.dots_per_byte = static_cast<int16_t>(in_range);
            std::memset(row_table.table[0].cell_bits, 0, CELL_BITS);
            place_ps(picture);
            const std::vector<uint8_t> expected(row_table.table[0].cell_bits,
                                                row_table.table[0].cell_bits + CELL_BITS);
            vexalo_cfg.printer.dots_per_byte = static_cast<int16_t>(odd);
            std::memset(row_table.table[0].cell_bits, 0, CELL_BITS);
            place_ps(picture);
            EXPECT_EQ(std::vector<uint8_t>(row_table.table[0].cell_bits,
                                           row_table.table[0].cell_bits + CELL_BITS),
                      expected);
            EXPECT_TRUE(set_bytes(row_table.table[1]).empty());
        }
    }
}

// The placement as the rule states it, one dot at a time: the dot of bit j
// of picture byte i lands at cell row k div 8R + T, column k mod 8R + L (k =
// 8i + j), where its mask is added; dots outside the cell are dropped.
std::vector<uint8_t> placed_dot_by_dot(const printer_def& def, const pic_cell& geometry,
                                       const std::vector<uint8_t>& picture) {
    std::vector<uint8_t> out(CELL_BITS, 0);
    const int r = geometry.row_bytes;
    const int d = def.dots_per_byte;
    for (size_t i = 0; r > 0 && i < picture.size(); ++i)
        for (int j = 0; j < 8; ++j) {
            if (!(picture[i] & (0x80 >> j))) continue;
            const long k = 8 * static_cast<long>(i) + j;
            const long y = k / (8 * r) + geometry.top_margin;
            const long x = k % (8 * r) + geometry.left_margin;
            if (y >= CELL_ROWS || x >= CELL_COLS) continue;
            const long at =
                def.graphics_mode == 1 ? CELL_COLS * (y / d) + x : RASTER_ROW_BYTES * y + x / d;
            const uint8_t mask = def.graphics_mode == 1 ? def.dot_mask[y % d] : def.dot_mask[x % d];
            if (at < CELL_BITS) out[static_cast<size_t>(at)] += mask;
        }
    return out;
}

// A definition of either layout and any dots per byte, its masks by turns
// any bytes, distinct single bits in any order, or the usual order; and
// by turns any geometry a reader can set or the Print Shop one.
struct RandomCase {
    std::vector<uint8_t> picture;
    std::string what;
};
RandomCase random_case(std::mt19937& gen, int round, pic_cell& cell) {
    printer_def& def = vexalo_cfg.printer;
    def.graphics_mode = static_cast<int16_t>(round % 2);
    // 8 dots a byte, the usual value, half the time.
    def.dots_per_byte = static_cast<int16_t>(gen() % 2 ? 8 : 1 + gen() % 8);
    const int masks = round / 2 % 3;
    uint8_t bits[8] = {128, 64, 32, 16, 8, 4, 2, 1};
    if (masks == 1) std::shuffle(bits, bits + 8, gen);
    for (int k = 0; k < 8; ++k)
        def.dot_mask[k] = masks == 0 ? static_cast<uint8_t>(gen()) : bits[k];
    std::memset(cell.cell_bits, 0, CELL_BITS);
    if (round / 6 % 4 == 0)
        set_cell_geometry(&cell, PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
    else
        set_cell_geometry(&cell, 1 + gen() % 20, gen() % 160, gen() % 80);
    RandomCase c;
    c.picture.resize(cell.row_bytes * cell.dot_height);
    for (uint8_t& b : c.picture) b = gen() % 3 ? static_cast<uint8_t>(gen()) : 0xFF;
    c.what =
        (testing::Message() << "round " << round << ": mode " << def.graphics_mode << ", "
                            << def.dots_per_byte << " dots a byte, masks " << masks << ", "
                            << +cell.row_bytes << " x " << +cell.dot_height << " bytes, margins "
                            << +cell.top_margin << " and " << +cell.left_margin)
            .GetString();
    return c;
}

// Any geometry a reader can set, any dots per byte and masks, both layouts,
// through the portable column placement and (where the processor has it) the
// two-pass one, into a blank cell and over one whose printed part holds
// another row's bytes: the cell holds exactly what placing dot by dot gives.
TEST_F(Placement, EveryGeometryAndDefinitionPlacesAsDotByDot) {
    std::vector<bool> kernels = {false};
    if (wide_transposition_available()) kernels.push_back(true);
    std::mt19937 gen(2026), noise(1);
    for (int round = 0; round < 600; ++round) {
        pic_cell& cell = row_table.table[0];
        const RandomCase c = random_case(gen, round, cell);
        const std::vector<uint8_t> expected =
            placed_dot_by_dot(vexalo_cfg.printer, cell, c.picture);
        for (bool wide : kernels)
            for (bool over : {false, true}) {
                SCOPED_TRACE(c.what + (wide ? ", two passes at a time" : ", one pass at a time") +
                             (over ? ", over a used cell" : ", into a blank cell"));
                const ConfiguredJob job;
                placement_geometry geo = job.printer.geometry();
                geo.wide = wide;
                const int n = static_cast<int>(c.picture.size());
                std::memset(cell.cell_bits, 0, CELL_BITS);
                if (over) {
                    // Whatever lies past the printed part is left as it is.
                    for (int i = 0; i < CELL_PRINTED; ++i)
                        cell.cell_bits[i] = static_cast<uint8_t>(noise() | 1);
                    place_picture_over(geo, n, c.picture.data(), &cell);
                } else {
                    movepictotable(geo, n, c.picture.data(), &cell);
                }
                ASSERT_EQ(std::vector<uint8_t>(cell.cell_bits, cell.cell_bits + CELL_BITS),
                          expected);
                ASSERT_TRUE(set_bytes(row_table.table[1]).empty());
            }
    }
}

// A picture placed in pieces cut anywhere, even inside a row, each piece in
// a buffer of its own size, gives the cell the whole picture gives.
TEST_F(Placement, PiecesCutAnywherePlaceAsTheWholePicture) {
    std::mt19937 gen(7);
    for (int round = 0; round < 300; ++round) {
        pic_cell& cell = row_table.table[0];
        const RandomCase c = random_case(gen, round, cell);
        SCOPED_TRACE(c.what);
        const ConfiguredJob job;
        const placement_geometry& geo = job.printer.geometry();
        const long size = static_cast<long>(c.picture.size());
        for (long first = 0; first < size;) {
            const long n = std::min<long>(size - first, 1 + gen() % 100);
            std::vector<uint8_t> piece(c.picture.begin() + first, c.picture.begin() + first + n);
            place_dots(geo, first, static_cast<int>(n), piece.data(), &cell);
            first += n;
        }
        ASSERT_EQ(std::vector<uint8_t>(cell.cell_bits, cell.cell_bits + CELL_BITS),
                  placed_dot_by_dot(vexalo_cfg.printer, cell, c.picture));
    }
}

TEST_F(Placement, OddFreeSpaceGoesBelowAndRightOfThePicture) {
    set_cell_geometry(&row_table.table[0], 10, 81, 41);
    EXPECT_EQ(row_table.table[0].top_margin, 11);
    EXPECT_EQ(row_table.table[0].left_margin, 19);
}

}  // namespace
