// The row readers of the Print Shop and PrintMaster/NewsMaster families.
#include "print/readers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "config/config_rec.h"
#include "library/library_writer.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"

namespace {

// The left operand comes by value, so the append works on a copy and neither operand in the caller
// changes. Chains such as `padded + full + inner_nul` therefore build a file image from records in
// reading order.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> repeat(const std::vector<uint8_t>& record, int times) {
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i) out = out + record;
    return out;
}

// Builds a names file of n records, PIC0 upwards. Each takes 16 bytes, so 3 names make the 48
// bytes that the first Print Shop case speaks of.
std::vector<uint8_t> names(int n) {
    std::vector<uint8_t> out;
    for (int i = 0; i < n; ++i) out = out + encode_name("PIC" + std::to_string(i));
    return out;
}

// Gives a test a names file and a pictures file on disk, and the cells that a reader fills from
// them. `open` writes both files, each `row` call reads on from where the last one stopped, and
// `close` allows another pair to be opened within the same test.
class Readers : public ::testing::Test {
  protected:
    // The tests change `vexalo_cfg`, which is global, so each one starts from a fresh definition.
    void SetUp() override { init_config(&vexalo_cfg); }
    void TearDown() override { close(); }

    // Call `close` before opening a second pair: the handles are overwritten here, and the earlier
    // files would stay open.
    void open(const std::vector<uint8_t>& name_bytes, const std::vector<uint8_t>& picture_bytes) {
        dir_.write("N", name_bytes);
        dir_.write("P", picture_bytes);
        names_ = std::fopen(dir_.file("N").c_str(), "rb");
        pictures_ = std::fopen(dir_.file("P").c_str(), "rb");
        ASSERT_TRUE(names_ && pictures_);
        names_in_ = std::make_unique<LibraryStream>(names_);
        pictures_in_ = std::make_unique<LibraryStream>(pictures_);
    }
    // The streams go before the files they were built on. The pointers end up null, so `TearDown`
    // can call this again after a test has already closed its files, or when it opened none.
    void close() {
        names_in_.reset();
        pictures_in_.reset();
        if (names_) std::fclose(names_);
        if (pictures_) std::fclose(pictures_);
        names_ = pictures_ = nullptr;
    }
    // Calls the reader once; {count, result}.
    std::pair<int, int> row(row_reader reader) {
        // Starts at a value that no row can have, so a reader that fails to set the count does not
        // pass for one that found 0 pictures.
        int count = -1;
        // The job is made anew for each call, so a change to `vexalo_cfg` between two rows takes
        // effect on the next one.
        const int result =
            reader(ConfiguredJob().printer, *names_in_, *pictures_in_, &count, rows.cells);
        return {count, result};
    }

    TempDir dir_;
    // Kept across `row` calls, so a cell still holds the previous row's dots when the reader gets
    // it again.
    RowTable rows;
    std::FILE* names_ = nullptr;
    std::FILE* pictures_ = nullptr;
    std::unique_ptr<LibraryStream> names_in_, pictures_in_;
};

using Row = std::pair<int, int>;

// A result of 1 means the library has ended, 0 that the row was filled. A full row gives 0 even
// when nothing follows: 14 pictures at 7 a row need a third call, which gives {0, 1}. With 1000
// picture bytes, one picture of 572 is whole and the 428 bytes left over do not count.
TEST_F(Readers, PrintShopRowsFollowTheShorterFile) {
    const std::vector<uint8_t> picture(572, 0x11);
    struct Case {
        const char* what;
        int names, picture_bytes;
        std::vector<Row> rows;
    } cases[] = {
        {"48 name bytes, 3 pictures", 3, 3 * 572, {{3, 1}}},
        {"1000 picture bytes", 5, 1000, {{1, 1}}},
        {"empty files", 0, 0, {{0, 1}}},
        {"14 pictures at 7 per row", 14, 14 * 572, {{7, 0}, {7, 0}, {0, 1}}},
        {"names end first", 2, 5 * 572, {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> pictures = repeat(picture, 14);
        pictures.resize(static_cast<size_t>(c.picture_bytes));
        open(names(c.names), pictures);
        for (const Row& expected : c.rows) EXPECT_EQ(row(getpixrowps), expected);
        close();
    }
}

TEST_F(Readers, NamesEndAtTheirFirstNulOrAfterSixteenCharacters) {
    std::vector<uint8_t> padded = encode_name("DOG");
    std::vector<uint8_t> full = bytes_of("ABCDEFGHIJKLMNOP");
    std::vector<uint8_t> inner_nul = bytes_of("CAT?XXXXXXXXXXXX");
    // The X bytes after the NUL are still part of the 16-byte record. They must not show up in the
    // name, nor shift where the next record starts.
    inner_nul[3] = 0;
    open(padded + full + inner_nul, repeat(std::vector<uint8_t>(572, 0), 3));
    EXPECT_EQ(row(getpixrowps), (Row{3, 1}));
    EXPECT_STREQ(rows.cells[0]->pic_name, "DOG");
    EXPECT_STREQ(rows.cells[1]->pic_name, "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(rows.cells[2]->pic_name, "CAT");
}

TEST_F(Readers, EveryRowStartsFromClearedCells) {
    open(names(2), std::vector<uint8_t>(572, 0xFF) + std::vector<uint8_t>(572, 0));
    // One picture a row puts both pictures into cell 0, the set dots first and the blank ones
    // second.
    vexalo_cfg.printer.pics_per_row = 1;
    EXPECT_EQ(row(getpixrowps), (Row{1, 0}));
    // Byte 16 is column 16 of the first pass, where the left margin of 16 puts the picture's first
    // column. Without this check, the zeros expected below could also come from a reader that
    // places nothing.
    EXPECT_NE(rows.cells[0]->cell_bits[16], 0);
    EXPECT_EQ(row(getpixrowps), (Row{1, 0}));
    for (int i = 0; i < CELL_PRINTED; ++i) ASSERT_EQ(rows.cells[0]->cell_bits[i], 0) << i;
}

// A picture of a row: its geometry and dot rows.
struct RowPicture {
    int row_bytes, width, height;
    std::vector<uint8_t> body;
    // Its dots as a row reader would place them into a blank cell.
    std::vector<uint8_t> placed_alone() const {
        pic_cell cell{};
        set_cell_geometry(&cell, row_bytes, width, height);
        movepictotable(ConfiguredJob().printer.geometry(), static_cast<int>(body.size()),
                       body.data(), &cell);
        return {cell.cell_bits, cell.cell_bits + CELL_PRINTED};
    }
};

// Whatever the cells held before (an earlier row's pictures), a row leaves
// in the printed part of each cell its own picture alone, or nothing: for
// the common 88 x 52 picture, a smaller and a larger shape, a shape of no
// rows, and the cells past the row, which ends with the names or with a
// picture cut short.
TEST_F(Readers, EachCellHoldsItsOwnPictureOrNothingWhateverItHeldBefore) {
    std::vector<uint8_t> shape_file, ps_file;
    std::vector<RowPicture> shapes, ps_pictures;
    for (auto [width, height] : {std::pair{88, 52}, {80, 40}, {120, 300}, {88, 0}, {88, 52}}) {
        Bitmap b(width, height);
        // Sets one dot in five along a row. In row 0 of a shape 88 wide these are x = 1, 6, 11 and
        // so on, as 1 x 7 + 88 = 95 divides by 5.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) b.set(x, y, (x * 7 + y * 3 + width) % 5 == 0);
        const std::vector<uint8_t> shape = encode_shape(b);
        shape_file = shape_file + shape;
        // The first byte of an encoded shape is its bytes per row. The header and the trailing
        // byte are left out of the body, since they are not dots.
        shapes.push_back({shape[0], width, height,
                          std::vector<uint8_t>(shape.begin() + SHAPE_HEADER_BYTES,
                                               shape.end() - SHAPE_TRAILER_BYTES)});
    }
    std::vector<uint8_t> cut = encode_shape(Bitmap(88, 52));
    cut.resize(100);  // the file ends inside its body
    shape_file = shape_file + cut;
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> picture(PS_PICTURE_BYTES);
        for (size_t k = 0; k < picture.size(); ++k) picture[k] = static_cast<uint8_t>(k * 37 + i);
        ps_file = ps_file + picture;
        ps_pictures.push_back({PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT, picture});
    }
    // The start of a third picture, with every dot set, so that any part of it left in a cell
    // would show.
    ps_file.resize(ps_file.size() + 100, 0xFF);
    // Seven cells for at most five whole pictures: the row ends before it is full, which gives the
    // result 1 and leaves cells over that must come out blank.
    vexalo_cfg.printer.pics_per_row = MAX_PICS_PER_ROW;
    for (int mode : {1, 0})
        for (bool nm : {false, true})
            for (bool cut_short : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << (mode == 1 ? "column" : "raster") << ", "
                             << (nm ? "shapes" : "Print Shop pictures") << ", "
                             << (cut_short ? "a picture cut short" : "names end"));
                vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
                const std::vector<RowPicture>& pictures = nm ? shapes : ps_pictures;
                const int placed = static_cast<int>(pictures.size());
                // One more name than there are whole pictures makes the reader go on to the cut
                // one. Without it the names end first, and the cut bytes in the file are not
                // reached.
                open(names(placed + (cut_short ? 1 : 0)), nm ? shape_file : ps_file);
                // Stands for the dots of an earlier row. A cell that the reader fails to overwrite
                // or clear keeps this pattern and fails the comparison.
                for (pic_cell* cell : rows.cells) std::memset(cell->cell_bits, 0x5A, CELL_PRINTED);
                EXPECT_EQ(row(nm ? getpixrownm : getpixrowps), (Row{placed, 1}));
                for (int i = 0; i < MAX_PICS_PER_ROW; ++i) {
                    SCOPED_TRACE(testing::Message() << "cell " << i);
                    EXPECT_EQ(std::vector<uint8_t>(rows.cells[i]->cell_bits,
                                                   rows.cells[i]->cell_bits + CELL_PRINTED),
                              i < placed ? pictures[static_cast<size_t>(i)].placed_alone()
                                         : std::vector<uint8_t>(CELL_PRINTED, 0));
                }
                close();
            }
}

// pics_per_row outside 1..7 reads as its nearest value: at most the seven
// cells are filled, and 0 or less still reads one picture a row.
TEST_F(Readers, PicturesPerRowOutsideItsRangeIsBounded) {
    for (auto [odd, per_row] : {std::pair{0, 1}, {-5, 1}, {8, 7}, {32000, 7}}) {
        SCOPED_TRACE(odd);
        vexalo_cfg.printer.pics_per_row = static_cast<int16_t>(odd);
        // Twenty of each is more than any row takes, so the count shows the bound itself, and the
        // result stays 0.
        open(names(20), repeat(std::vector<uint8_t>(572, 1), 20));
        EXPECT_EQ(row(getpixrowps), (Row{per_row, 0}));
        close();
    }
}

// The margins are half of the free space. For 80 x 40 dots in a cell of 120 x 64, that is (64 -
// 40) / 2 = 12 rows and (120 - 80) / 2 = 20 columns.
TEST_F(Readers, ShapesAreCentredByTheirOwnSize) {
    Bitmap ps_size(88, 52), small(80, 40), blank(0, 0);
    ps_size.set(0, 0);
    small.set(0, 0);
    // No bytes per row means no body, whatever the 52 rows say. The reader must still step over
    // all 5 bytes to find the fourth shape.
    std::vector<uint8_t> shape_zero = {0, 52, 88, 0, 0};  // R = 0: 5 bytes
    open(names(4), encode_shape(ps_size) + encode_shape(small) + shape_zero + encode_shape(blank));
    EXPECT_EQ(encode_shape(ps_size).size(), 577u);
    vexalo_cfg.printer.pics_per_row = 4;
    EXPECT_EQ(row(getpixrownm), (Row{4, 0}));
    EXPECT_EQ(rows.cells[0]->top_margin, 6);
    EXPECT_EQ(rows.cells[0]->left_margin, 16);
    EXPECT_EQ(rows.cells[0]->cell_bits[16], 2);  // as the Print Shop corner dot
    EXPECT_EQ(rows.cells[1]->top_margin, 12);
    EXPECT_EQ(rows.cells[1]->left_margin, 20);
    EXPECT_EQ(rows.cells[1]->cell_bits[CELL_COLS * 1 + 20], 128 >> 4);  // row 12: pass 1, bit 4
    for (int cell : {2, 3})
        for (int i = 0; i < CELL_PRINTED; ++i) ASSERT_EQ(rows.cells[cell]->cell_bits[i], 0);
}

TEST_F(Readers, ShapesFileEndingInsideABodyEndsTheLibrary) {
    Bitmap shape(16, 10);
    std::vector<uint8_t> body = repeat(encode_shape(shape), 3);
    // Each shape takes 25 bytes: 4 of header, 10 rows of 2 bytes, and 1 at the end. Cutting 4
    // takes the trailing byte and 3 bytes of the last body, so two shapes remain whole.
    body.resize(body.size() - 4);
    open(names(3), body);
    EXPECT_EQ(row(getpixrownm), (Row{2, 1}));
}

TEST_F(Readers, HeaderAndTrailingByteOfAShapeHaveNoEffect) {
    Bitmap shape(24, 20);
    for (int i = 0; i < 20; ++i) shape.set(i, i);
    std::vector<uint8_t> plain = encode_shape(shape), odd = plain;
    // The fourth header byte and the byte after the body are changed, and the cell must still
    // match the one from the plain shape.
    odd[3] = 0xAB;
    odd.back() = 0xCD;
    open(names(1), plain);
    row(getpixrownm);
    const std::vector<uint8_t> expected(rows.cells[0]->cell_bits,
                                        rows.cells[0]->cell_bits + CELL_PRINTED);
    close();
    open(names(1), odd);
    EXPECT_EQ(row(getpixrownm), (Row{1, 1}));
    EXPECT_EQ(
        std::vector<uint8_t>(rows.cells[0]->cell_bits, rows.cells[0]->cell_bits + CELL_PRINTED),
        expected);
}

// A large body is taken whole, the dots that fit the cell placed, and the
// next shape read where it starts.
TEST_F(Readers, LargeShapeIsReadWholeAndClipped) {
    Bitmap huge(255 * 8, 100), next(8, 1);  // a body of 25,501 bytes
    for (int x = 0; x < huge.width; ++x) huge.set(x, 0);
    next.set(0, 0);
    open(names(2), encode_shape(huge) + encode_shape(next));
    vexalo_cfg.printer.pics_per_row = 2;
    EXPECT_EQ(row(getpixrownm), (Row{2, 0}));
    EXPECT_EQ(rows.cells[0]->left_margin, 0);
    for (int x = 0; x < CELL_COLS; ++x) ASSERT_EQ(rows.cells[0]->cell_bits[x], 128) << x;
    // The dots of row 0 beyond column 119 are dropped. If they ran on, they would land here, at
    // the first column of the second pass.
    EXPECT_EQ(rows.cells[0]->cell_bits[CELL_COLS], 0);
    // The margins of an 8 x 1 shape are 63 / 2 = 31 rows and 112 / 2 = 56 columns. The dot is
    // found here only if the read of the large body ended exactly at its last byte.
    EXPECT_EQ(rows.cells[1]->cell_bits[CELL_COLS * 3 + 56],
              128 >> 7);  // row 31 (pass 3, bit 7), column 56
}

TEST_F(Readers, BodyAboveTheSixteenBitCountEndsTheLibrary) {
    std::vector<uint8_t> header = {200, 200, 255,
                                   0};  // 40000 + 1 bytes: negative as a 16-bit count
    // The file does hold all 40,001 bytes, so the row ends because of the count, 40001 - 65536 =
    // -25535, and not because data ran out.
    open(names(2), header + std::vector<uint8_t>(40001, 0));
    EXPECT_EQ(row(getpixrownm), (Row{0, 1}));
}

}  // namespace
