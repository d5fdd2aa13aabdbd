// Printing a row of pictures, the page header and the paper movement.
#include "print/rowprint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "print/pagehead.h"
#include "print/pictable.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"

namespace {

// Tests set up `vexalo_cfg` and the cells first, then run a printing function through `printed`
// and compare the bytes it sent. That order matters: the job is made inside `printed`, and
// `draw_column` lays out its dots by the definition in force when it is called.
class RowPrint : public ::testing::Test {
  protected:
    // Runs f on a job of the configuration and gives back what it sent.
    template <typename F>
    std::vector<uint8_t> printed(F f) {
        ConfiguredJob made;
        f(made);
        return made.bytes();
    }
    // As `printed`, for a test that needs its own observer and stop token. Both are passed by
    // reference and belong to the caller, who keeps them alive for the whole run.
    template <typename F>
    std::vector<uint8_t> printed_with(CatalogObserver& observer, StopToken& stop, F f) {
        ConfiguredJob made(observer, stop);
        f(made);
        return made.bytes();
    }
    void name_cell(int i, const char* name) {
        // 17 bytes hold 16 characters and the NUL, and a longer name is cut. The name goes in
        // through "%s", so one such as "100% %s%n" is stored as it stands.
        std::snprintf(rows.table[i].pic_name, 17, "%s", name);
    }
    // A picture of every dot of the cell's rows first..last in column x.
    void draw_column(int cell, int x, int first, int last) {
        // A picture of the cell's full size has margins of 0, so its coordinates are also the
        // cell's.
        set_cell_geometry(&rows.table[cell], 15, 120, 64);
        for (int y = first; y <= last; ++y) {
            // Each dot is placed as a one-byte piece at its offset in the picture. Column 119 of
            // row 60 is byte 60 x 15 + 14 = 914 with mask 0x01.
            uint8_t byte[1] = {static_cast<uint8_t>(0x80 >> (x % 8))};
            place_dots(ConfiguredJob().printer.geometry(), y * 15 + x / 8, 1, byte,
                       &rows.table[cell]);
        }
    }

    DefaultConfig config_;
    RowTable rows;
};

// n must not be negative: the cast would turn it into a huge length.
std::string blanks(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

TEST_F(RowPrint, OnePictureWithTheEpsonDefinition) {
    name_cell(0, "X");
    // One pass: condensed print on, the margin of 11 blanks, condensed print off, then ESC L with
    // the column count, low byte first (0x78, 0 = 120), and 120 blank columns. The zero bytes are
    // added as counted strings, because a NUL inside a literal would end it.
    std::string pass = "\x0F" + blanks(11) + "\x12" + "\x1BL\x78" + std::string(1, '\0') +
                       std::string(120, '\0') + "\r\n";
    // The literal is split because a hex escape takes in every hex digit after it, and the A would
    // become part of the number.
    std::string expected =
        "\r\n\x1B"
        "A\x08";
    for (int p = 0; p < 8; ++p) expected += pass;
    expected += "\x0F" + blanks(11) + blanks(8) + "X" + blanks(8) + "\x1BL\x01" +
                std::string(2, '\0') + "\x12\r\n";
    EXPECT_EQ(printed([&](CatalogJob& job) { printpixrow(job, 1, rows.cells); }),
              bytes_of(expected));
}

TEST_F(RowPrint, SevenDotsPerByteGiveNinePassesCoveringSixtyThreeRows) {
    // The last mask is 0 because a pass of seven rows has no eighth dot.
    const uint8_t seven_pins[8] = {128, 64, 32, 16, 8, 4, 2, 0};
    vexalo_cfg.printer.dots_per_byte = 7;
    std::memcpy(vexalo_cfg.printer.dot_mask, seven_pins, 8);
    // Row 63 is drawn as well, but 9 x 7 = 63 passes end at row 62, so the expected bitmaps below
    // stop there. The last pass covers rows 56 to 62, which is where the short column in the
    // second cell falls.
    draw_column(0, 5, 0, 63);
    draw_column(1, 119, 60, 63);
    const Printout out = decode_stream(
        vexalo_cfg.printer, printed([&](CatalogJob& job) { printpixrow(job, 2, rows.cells); }));
    ASSERT_EQ(out.pages.size(), 1u);
    ASSERT_EQ(out.pages[0].rows.size(), 1u);
    const PrintedRow& row = out.pages[0].rows[0];
    EXPECT_EQ(row.graphics_lines, 9);
    Bitmap first(120, 64), second(120, 64);
    for (int y = 0; y <= 62; ++y) first.set(5, y);
    for (int y = 60; y <= 62; ++y) second.set(119, y);
    EXPECT_EQ(row.cells[0].dots, first.dots);
    EXPECT_EQ(row.cells[1].dots, second.dots);
}

TEST_F(RowPrint, EightDotsPerByteGiveEightPassesInBothLayouts) {
    // Mode 2 stands for a value other than 1, which prints in the raster layout.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        draw_column(0, 0, 0, 63);
        const Printout out = decode_stream(
            vexalo_cfg.printer, printed([&](CatalogJob& job) { printpixrow(job, 1, rows.cells); }));
        ASSERT_EQ(out.pages.at(0).rows.size(), 1u);
        // A column pass covers 8 dot rows, so 64 rows take 8 graphics lines. In the raster layout
        // each dot row is a line of its own.
        EXPECT_EQ(out.pages[0].rows[0].graphics_lines, mode == 1 ? 8 : 64);
        Bitmap line(120, 64);
        for (int y = 0; y < 64; ++y) line.set(0, y);
        EXPECT_EQ(out.pages[0].rows[0].cells[0].dots, line.dots);
        // The next mode must start from a blank cell, as the same byte means other dots there:
        // byte 1 is column 1 of rows 0 to 7 in one layout, and columns 8 to 15 of row 0 in the
        // other.
        std::memset(rows.table[0].cell_bits, 0, CELL_BITS);
    }
}

TEST_F(RowPrint, TranslationTableFirstMatchWins) {
    printer_def& def = vexalo_cfg.printer;
    // Slots 0 and 1 both match byte 13, and the first one must win. Its output is 13 again, so the
    // test also shows that translated bytes are not looked up a second time.
    def.xlat[0] = {13, {2, 13, 13, 0, 0}};
    def.xlat[1] = {13, {1, 10, 0, 0, 0}};
    def.xlat[2] = {7, {0, 0, 0, 0, 0}};    // removes the byte
    def.xlat[3] = {8, {9, 1, 2, 3, 4}};    // a count above 4 sends 4
    def.xlat[4] = {9, {200, 1, 2, 3, 4}};  // a negative count sends nothing
    struct Case {
        int xlat_count;
        uint8_t byte;
        std::vector<uint8_t> sent;
    } cases[] = {
        {0, 13, {13}},        {2, 13, {13, 13}}, {2, 10, {10}},         {3, 7, {}},
        {5, 8, {1, 2, 3, 4}}, {5, 9, {}},        {99, 8, {1, 2, 3, 4}}, {-4, 13, {13}},
    };
    // The slots stay the same and only the count of those in use changes. With 0 or -4 none is
    // searched and 13 goes out unchanged. With 99 the search still finds the slot for byte 8. A
    // count byte of 200 reads as -56 and sends nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "xlat_count " << c.xlat_count << " byte " << int(c.byte));
        def.xlat_count = static_cast<int16_t>(c.xlat_count);
        EXPECT_EQ(printed([&](CatalogJob& job) { sendprnxlat(job, c.byte); }), c.sent);
    }
}

TEST_F(RowPrint, TranslationAppliesToGraphicsDataOnly) {
    vexalo_cfg.printer.xlat_count = 1;
    vexalo_cfg.printer.xlat[0] = {0, {2, 0xAA, 0xBB, 0, 0}};
    name_cell(0, "X");
    const std::vector<uint8_t> out =
        printed([&](CatalogJob& job) { printpixrow(job, 1, rows.cells); });
    // Every zero data byte doubled; commands (ESC L 120 0) and the caption gap's command part
    // unchanged.
    size_t pairs = 0;
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == 0xAA && out[i + 1] == 0xBB) ++pairs;
    // 8 passes of 120 blank columns. The zero data byte that ends the caption line is not
    // translated, or there would be 961 pairs.
    EXPECT_EQ(pairs, 8u * 120u);
    // The high byte of the column count is a zero too. Had it been translated, the printer would
    // take 120 + 170 x 256 = 43,640 columns and swallow what follows as dots.
    const std::vector<uint8_t> cmd = {0x1B, 'L', 120, 0};
    EXPECT_NE(std::search(out.begin(), out.end(), cmd.begin(), cmd.end()), out.end());
}

// Captions are centred in 17 characters, with an odd blank going to the right: 16 letters get none
// before and one after. A name of blanks is trimmed to nothing and leaves 17 blanks.
TEST_F(RowPrint, CaptionsAreCentredAndPrintedVerbatim) {
    name_cell(0, "ABCDEFGHIJKLMNOP");
    name_cell(1, "DOG");
    name_cell(2, "100% %s%n");
    name_cell(3, "  ");
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        const Printout out = decode_stream(
            vexalo_cfg.printer, printed([&](CatalogJob& job) { printpixrow(job, 4, rows.cells); }));
        ASSERT_EQ(out.pages.at(0).rows.size(), 1u);
        EXPECT_EQ(out.pages[0].rows[0].captions,
                  (std::vector<std::string>{"ABCDEFGHIJKLMNOP ", blanks(7) + "DOG" + blanks(7),
                                            blanks(4) + "100% %s%n" + blanks(4), blanks(17)}));
    }
}

// A name from a library file is text, never a printer command: the control
// bytes left after the trimming go out as blanks, every other byte (0x9B
// included) and the centring as they were.
TEST_F(RowPrint, ControlBytesInCaptionsGoToThePrinterAsBlanks) {
    // Trimming comes first and takes tabs and line ends, as in "\tCAT\r". A control byte that
    // survives it counts as a character in the centring: ESC and "@DOG" make 5, which leaves 6
    // blanks on each side.
    const struct {
        const char* name;
        std::string caption;
    } cases[] = {
        {"\x1B@DOG", blanks(6) + " @DOG" + blanks(6)},
        {"PAGE\x0C"
         "BREAK",
         blanks(3) + "PAGE BREAK" + blanks(4)},
        {"\x1BK\xFF", blanks(7) + " K\xFF" + blanks(7)},
        {"\x1B]0;T\x07", blanks(5) + " ]0;T " + blanks(6)},
        {"\x9B"
         "2J\x7F",
         blanks(6) +
             "\x9B"
             "2J " +
             blanks(7)},
        {"\tCAT\r", blanks(7) + "CAT" + blanks(7)},
    };
    for (int mode : {1, 0}) {
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << c.caption);
            name_cell(0, c.name);
            const std::vector<uint8_t> out =
                printed([&](CatalogJob& job) { printpixrow(job, 1, rows.cells); });
            const std::string line = c.caption + "\x1BL\x01" + std::string(2, '\0') + "\x12";
            // In the column layout the caption line ends with CR LF, in the raster layout it does
            // not. Those two bytes are left off so that one expected line serves both modes.
            const std::string tail(out.end() - static_cast<long>(line.size() + (mode == 1 ? 2 : 0)),
                                   out.end() - (mode == 1 ? 2 : 0));
            EXPECT_EQ(tail, line);
        }
    }
}

TEST_F(RowPrint, ControlBytesInTheLibraryPathGoToThePrinterAsBlanks) {
    const std::string margin = "\x0F" + blanks(11) + "\x12";
    const std::vector<uint8_t> out = printed([](CatalogJob& job) {
        printpagehead(job, "Print Shop(tm) Graphics Catalog", "C:\\\x1B@\x0C\\LIB\x1B");
    });
    // The three control bytes each become one blank, the one at the end included, so the line is
    // 23 characters long. The 47 free ones split into 23 before and 24 after.
    const std::string expected_end =
        margin + blanks(23) + "For Library C:\\ @ \\LIB " + blanks(24) + "\r\n\r\n";
    ASSERT_GE(out.size(), expected_end.size());
    EXPECT_EQ(std::string(out.end() - static_cast<long>(expected_end.size()), out.end()),
              expected_end);
}

// A path too long for the header keeps its end: the library's name and the
// folders nearest it, whole, after "..."; a path that fits is left alone.
TEST(LibraryLine, ALongPathKeepsTheLibrarysNameAndTheFoldersBeforeIt) {
    // 3 + 48 + 7 = 58 characters, which with the 12 of "For Library " just fit. The case with one
    // more D is too long by one and loses the whole folder, not a single letter.
    const std::string dos58 = "C:\\" + std::string(48, 'D') + "\\SHAPES";  // line of 70
    // Too long even without its folder, so the name itself is cut at the front: 12 + 3 + 55 = 70
    // keeps its last 55 characters, or 54 and the closing slash.
    const std::string long_name(60, 'N');
    const struct {
        std::string path, line;
    } cases[] = {
        {"C:\\PS\\ANIMALS", "For Library C:\\PS\\ANIMALS"},
        {dos58, "For Library " + dos58},
        {"C:\\" + std::string(49, 'D') + "\\SHAPES", "For Library ...\\SHAPES"},
        {"/home/me/a_really_long_folder_name/clip_art_collection/another_level_of_nesting_here/"
         "ARROWS",
         "For Library .../another_level_of_nesting_here/ARROWS"},
        {"D:\\ART\\" + std::string(23, 'A') + "\\" + std::string(15, 'B') + "\\" +
             std::string(8, 'C') + "\\CLIPS",
         "For Library ...\\" + std::string(23, 'A') + "\\" + std::string(15, 'B') + "\\" +
             std::string(8, 'C') + "\\CLIPS"},
        {"/x/" + long_name, "For Library ..." + long_name.substr(5)},
        {"/x/" + long_name + "/", "For Library ..." + long_name.substr(6) + "/"},
    };
    for (const auto& c : cases) {
        const std::string line = library_line(c.path);
        EXPECT_EQ(line, c.line) << c.path;
        EXPECT_LE(line.size(), static_cast<size_t>(HEADER_WIDTH)) << c.path;
    }
}

TEST_F(RowPrint, ALongLibraryPathIsCentredInTheHeaderWithItsEnd) {
    const std::vector<uint8_t> out = printed([](CatalogJob& job) {
        printpagehead(job, "Print Shop(tm) Graphics Catalog",
                      "/home/me/a_really_long_folder_name/clip_art_collection/"
                      "another_level_of_nesting_here/ARROWS");
    });
    // 52 characters, hence 9 blanks on each side of it in a width of 70. Keeping the next folder,
    // "/clip_art_collection", would make it 72.
    const std::string line = "For Library .../another_level_of_nesting_here/ARROWS";
    const std::string expected_end =
        "\x0F" + blanks(11) + "\x12" + blanks(9) + line + blanks(9) + "\r\n\r\n";
    ASSERT_GE(out.size(), expected_end.size());
    EXPECT_EQ(std::string(out.end() - static_cast<long>(expected_end.size()), out.end()),
              expected_end);
}

// Counts the polls and asks for a stop at the n-th one alone; a later poll would again say to go
// on. The token is there to be handed to the job and is not touched by `poll`.
class StopAtPoll : public CatalogObserver {
  public:
    explicit StopAtPoll(int n) : n_(n) {}
    PollDecision poll() override {
        return ++calls_ == n_ ? PollDecision::stop : PollDecision::go_on;
    }
    int calls_ = 0;
    StopToken stop;

  private:
    int n_;
};

TEST_F(RowPrint, StopDuringTheThirdPassEndsTheCaptionLineAtOnce) {
    name_cell(0, "CAT");
    StopAtPoll stop(3);
    const std::vector<uint8_t> out =
        printed_with(stop, stop.stop, [&](CatalogJob& job) { printpixrow(job, 1, rows.cells); });
    const Printout decoded = decode_stream(vexalo_cfg.printer, out);
    ASSERT_EQ(decoded.pages.at(0).rows.size(), 1u);
    // The pass during which the stop comes is still printed whole.
    EXPECT_EQ(decoded.pages[0].rows[0].graphics_lines, 3);
    EXPECT_TRUE(decoded.pages[0].rows[0].captions.empty());
    // The first CR LF ends the third pass. The caption line then holds just its margin and its own
    // line end, without names.
    const std::vector<uint8_t> tail = bytes_of("\r\n\x0F" + blanks(11) + "\x12\r\n");
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(out.end() - static_cast<long>(tail.size()), out.end()), tail);
    // No poll follows the stop. As a fourth one would answer `go_on`, the printing must act on the
    // answer it already has.
    EXPECT_EQ(stop.calls_, 3);
}

TEST_F(RowPrint, RasterRowCaptionLineStartsWithACarriageReturnAndEndsWithoutALineFeed) {
    vexalo_cfg.printer.graphics_mode = 0;
    name_cell(0, "A");
    const std::vector<uint8_t> out =
        printed([&](CatalogJob& job) { printpixrow(job, 1, rows.cells); });
    // Unlike the column layout, the carriage return comes right after condensed print is switched
    // on, and 0x12 is the last byte sent.
    const std::vector<uint8_t> tail = bytes_of("\x0F\r" + blanks(11) + blanks(8) + "A" + blanks(8) +
                                               "\x1BL\x01" + std::string(2, '\0') + "\x12");
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(out.end() - static_cast<long>(tail.size()), out.end()), tail);
    // Dot rows follow one another with no line end or margin between them.
    const std::vector<uint8_t> row_start = {0x1B, 'L', 120, 0};
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 5), bytes_of("\r\n\x1B"
                                                                           "A\x08"));
    EXPECT_TRUE(std::equal(row_start.begin(), row_start.end(), out.begin() + 5));
    // The first 5 bytes are CR LF and the line spacing command. One dot row is the 4 bytes of ESC
    // L and 15 of data, so the second must start at 5 + 4 + 15 = 24.
    EXPECT_TRUE(std::equal(row_start.begin(), row_start.end(), out.begin() + 5 + 4 + 15));
}

// A definition with counts beyond its slots sends at most what the slots hold.
TEST_F(RowPrint, HostileDefinitionSendsNothingBeyondItsRecord) {
    printer_def& def = vexalo_cfg.printer;
    // As a signed byte 250 is -6.
    def.graphics_spacing.count = 250;  // negative: nothing
    def.condensed_on.count = 60;       // cut to the 24 bytes of the slot
    std::memset(def.condensed_on.bytes, 'S', sizeof def.condensed_on.bytes);
    def.xlat_count = 30000;
    const std::vector<uint8_t> out =
        printed([&](CatalogJob& job) { printpixrow(job, 1, rows.cells); });
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 2 + 24),
              bytes_of("\r\n" + std::string(24, 'S')));
}

// The text is trimmed first, then the free space is halved, with an odd blank going to the right:
// "AB" in 5 gets 1 and 2. Text wider than the field is not cut to it, so 80 characters in a width
// of 70 stay 80, but anything beyond 150 is dropped.
TEST(CenterStr, PadsTheTrimmedTextOnBothSides) {
    struct Case {
        std::string text;
        int width;
        std::string centred;
    } cases[] = {
        {"  AB  ", 5, " AB  "},
        {std::string(40, 'v'), 70, blanks(15) + std::string(40, 'v') + blanks(15)},
        {"Print Shop(tm) Graphics Catalog", 70,
         blanks(19) + "Print Shop(tm) Graphics Catalog" + blanks(20)},
        {std::string(80, 'L'), 70, std::string(80, 'L')},
        {"", 17, blanks(17)},
        {"\t\r\n\v\fX \n", 3, " X "},
        {std::string(200, 'W'), 10, std::string(150, 'W')},
    };
    for (const Case& c : cases) EXPECT_EQ(centerstr(c.text.c_str(), c.width), c.centred) << c.text;
}

TEST_F(RowPrint, PageHeaderWithTheEpsonDefinition) {
    const std::string margin = "\x0F" + blanks(11) + "\x12";
    // ESC 2 sets the line spacing back to 1/6 inch, as the picture rows change it with ESC A. Each
    // header line then repeats the margin and fills 70 characters; the title has 31, so it gets 19
    // blanks before and 20 after.
    const std::string expected =
        "\x1B"
        "2\r\n" +
        margin + blanks(15) + VERSION_LINE + blanks(15) + "\r\n" + margin + blanks(19) +
        "Print Shop(tm) Graphics Catalog" + blanks(20) + "\r\n\r\n" + margin +
        centerstr("For Library C:\\PS\\ANIMALS", 70) + "\r\n\r\n";
    EXPECT_EQ(printed([](CatalogJob& job) {
                  printpagehead(job, "Print Shop(tm) Graphics Catalog", "C:\\PS\\ANIMALS");
              }),
              bytes_of(expected));
}

}  // namespace
