// Whole catalogues, read back from the printer stream by the decoder: the
// pictures come back as bitmaps, the captions and headers as text.
#include "print/catalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "library/library_writer.h"
#include "print/pagehead.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"

namespace {

// The same index gives the same dots each time, so a test can write a picture to a library and
// later make it again to compare with the printout. About a third of the dots are set, and two
// opposite corners are set on purpose so that a shifted or cropped edge shows.
Bitmap picture(int index, int width = 88, int height = 52) {
    std::mt19937 gen(static_cast<unsigned>(index) * 7919u + 1);
    Bitmap b(width, height);
    for (uint8_t& dot : b.dots) dot = (gen() % 3) == 0;
    b.set(0, 0), b.set(width - 1, height - 1);
    return b;
}

std::string name_of(int i) {
    return "PICTURE " + std::to_string(i);
}

// Records what the catalogue core reports.
class Recorder : public CatalogObserver {
  public:
    void row_starting() override { ++rows_started; }
    void row_listed(int count, pic_cell* const*, int first_number) override {
        first_numbers.push_back(first_number);
        counts.push_back(count);
    }
    PollDecision poll() override {
        // The count is raised before it is compared, so the first poll is number 1 and the default
        // stop_at_poll of 0 lets the catalogue run to its end.
        return ++polls == stop_at_poll ? PollDecision::stop : PollDecision::go_on;
    }
    int rows_started = 0, polls = 0, stop_at_poll = 0;
    StopToken stop;
    std::vector<int> first_numbers, counts;
};

class Catalog : public ::testing::Test {
  protected:
    // Makes the temporary directory drive D, so that D:\LIB in the tests finds the files the
    // writer put there.
    void SetUp() override { setenv("VEXALO_DRIVE_D", dir_.path().c_str(), 1); }
    void TearDown() override { unsetenv("VEXALO_DRIVE_D"); }

    // Picture i gets name_of(i) and picture(i), counted from 0; expect_catalogue relies on both to
    // work out what each cell must hold. Writing again under the same base replaces the library,
    // which lets one test run through several sizes.
    void write_library(WrittenFamilies kind, int n, const std::string& base = "LIB") {
        LibraryWriter writer(dir_.path(), base, kind);
        for (int i = 0; i < n; ++i) writer.add(name_of(i), picture(i));
        ASSERT_TRUE(writer.close());
    }
    Printout print(const library_family& family, Recorder& recorder, const char* path = "D:\\LIB") {
        std::string failed;
        const auto bytes = configured_catalogue(family, path, recorder, recorder.stop, &failed);
        EXPECT_TRUE(bytes) << failed;
        // Decoded with the printer settings in force now, so a test must change vexalo_cfg before
        // it calls print and leave it alone until print returns. A failed catalogue is decoded as
        // an empty stream after the failure has been noted.
        return decode_stream(vexalo_cfg.printer, bytes.value_or(std::vector<uint8_t>{}));
    }
    static std::vector<size_t> rows_per_page(const Printout& out) {
        std::vector<size_t> rows;
        for (const PrintedPage& page : out.pages) rows.push_back(page.rows.size());
        return rows;
    }
    // Every page has its header and a form feed, every picture its bitmap
    // and caption, in library order, and the stream ends the job.
    static void expect_catalogue(const Printout& out, const std::string& kind, int pictures) {
        // Runs on across rows and pages, so a picture that is skipped, doubled or out of order
        // fails at its own number, and the final value checks the total.
        int next = 0;
        for (const PrintedPage& page : out.pages) {
            EXPECT_EQ(page_text(page),
                      (std::vector<std::string>{VERSION_LINE, kind + " Graphics Catalog",
                                                "For Library D:\\LIB"}));
            EXPECT_TRUE(page.form_feed);
            for (const PrintedRow& row : page.rows)
                for (int i = 0; i < row.pictures; ++i, ++next) {
                    SCOPED_TRACE(next);
                    // An 88 by 52 picture is centred in a cell of 120 by 64 dots: (120 - 88) / 2 =
                    // 16 from the left and (64 - 52) / 2 = 6 from the top.
                    EXPECT_EQ(row.cells[static_cast<size_t>(i)].dots,
                              expected_cell(picture(next), 88, 16, 6).dots);
                    EXPECT_EQ(trimmed(row.captions.at(static_cast<size_t>(i))), name_of(next));
                }
        }
        EXPECT_EQ(next, pictures);
        EXPECT_EQ(out.last_commands(3),
                  (std::vector<std::string>{"form_feed", "text_spacing", "graphics_cmd[0]"}));
    }

    TempDir dir_;
    DefaultConfig config_;
};

TEST_F(Catalog, PrintShopLibraryComesBackPictureForPictureInBothLayouts) {
    write_library(family_printshop, 10);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        vexalo_cfg.printer.graphics_mode = static_cast<int16_t>(mode);
        Recorder recorder;
        const Printout out = print(family_printshop, recorder);
        EXPECT_EQ(rows_per_page(out), (std::vector<size_t>{2}));
        expect_catalogue(out, "Print Shop(tm)", 10);
        // Seven pictures fit in a row, so ten make one full row and a row of three.
        EXPECT_EQ(recorder.counts, (std::vector<int>{7, 3}));
    }
}

TEST_F(Catalog, PageRules) {
    // With seven pictures a row and eight rows a page, a page holds 56. So 58 pictures leave two
    // for the second page, while 56 fill the first page and the end of the library is met only
    // after the next header is out.
    struct Case {
        int pictures;
        std::vector<size_t> rows;
    } cases[] = {
        {56, {8, 0}},  // an exact multiple of a page ends with a header-only page
        {58, {8, 1}},
        {0, {0}},  // no whole picture: one page with the header only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        write_library(family_printshop, c.pictures);
        Recorder recorder;
        const Printout out = print(family_printshop, recorder);
        EXPECT_EQ(rows_per_page(out), c.rows);
        expect_catalogue(out, "Print Shop(tm)", c.pictures);
        if (c.pictures == 58) {
            EXPECT_EQ(out.pages[1].rows[0].pictures, 2);
            // Picture numbers count from 1, so the first one after a full page of 56 is 57.
            EXPECT_EQ(recorder.first_numbers.back(), 57);  // numbers go on across pages
        }
    }
}

TEST_F(Catalog, RowsPerPageBelowOneCountsAsOne) {
    write_library(family_printshop, 3);
    vexalo_cfg.printer.pics_per_row = 1;
    for (int rows : {0, -7}) {
        vexalo_cfg.rows_per_page = static_cast<int16_t>(rows);
        Recorder recorder;
        const Printout out = print(family_printshop, recorder);
        // One picture a row and one row a page give three pages, and since the last of them is
        // full, a fourth with only its header follows.
        EXPECT_EQ(rows_per_page(out), (std::vector<size_t>{1, 1, 1, 0}));
        expect_catalogue(out, "Print Shop(tm)", 3);
    }
}

TEST_F(Catalog, NamesEndingFirstEndTheCatalogue) {
    write_library(family_printshop, 9);
    const std::vector<uint8_t> names = read_file_bytes(dir_.file("LIB.NAM"));
    // Keeps 73 bytes: four whole names of 16 bytes and 9 bytes of the fifth. The cut name does not
    // count, so four pictures are printed although the pictures file still has nine.
    dir_.write("LIB.NAM", std::vector<uint8_t>(names.begin(), names.begin() + 16 * 4 + 9));
    Recorder recorder;
    expect_catalogue(print(family_printshop, recorder), "Print Shop(tm)", 4);
}

TEST_F(Catalog, StopAtThePageHeaderPrintsNoRowAndNoFormFeed) {
    write_library(family_printshop, 20);
    Recorder recorder;
    // The first poll comes after the page header and before any row, so the three header lines are
    // already in the stream when the stop is seen.
    recorder.stop_at_poll = 1;
    const Printout out = print(family_printshop, recorder);
    ASSERT_EQ(out.pages.size(), 1u);
    EXPECT_TRUE(out.pages[0].rows.empty());
    EXPECT_FALSE(out.pages[0].form_feed);
    EXPECT_EQ(page_text(out.pages[0]).size(), 3u);
    EXPECT_EQ(out.last_commands(2), (std::vector<std::string>{"text_spacing", "graphics_cmd[0]"}));
    EXPECT_EQ(recorder.rows_started, 0);
}

TEST_F(Catalog, StopInsideARowEndsAfterItWithTheEndOfJob) {
    write_library(family_printshop, 20);
    Recorder recorder;
    // The first row polls 8 times for its graphics lines and 7 times for its captions, which with
    // the header makes 16. Poll 20 is therefore the fourth graphics line of the second row.
    recorder.stop_at_poll = 1 + 8 + 7 + 4;  // header, first row, then the second row's fourth pass
    const Printout out = print(family_printshop, recorder);
    ASSERT_EQ(out.pages.size(), 1u);
    ASSERT_EQ(out.pages[0].rows.size(), 2u);
    EXPECT_EQ(out.pages[0].rows[1].graphics_lines, 4);
    EXPECT_FALSE(out.pages[0].form_feed);
    // A stopped catalogue leaves out the form feed but still sends the two closing commands.
    EXPECT_EQ(out.last_commands(2), (std::vector<std::string>{"text_spacing", "graphics_cmd[0]"}));
}

TEST_F(Catalog, PrintMasterShapesAreEachCentredInTheirCell) {
    // The sizes cover the usual picture, a smaller one, one whose width is no multiple of 8 and
    // one that fills the whole cell.
    const std::vector<Bitmap> shapes = {picture(1, 88, 52), picture(2, 80, 40), picture(3, 13, 7),
                                        picture(4, 120, 64)};
    {
        // The inner block ends the writer's life before the catalogue opens the files.
        LibraryWriter writer(dir_.path(), "LIB", family_printmaster);
        for (size_t i = 0; i < shapes.size(); ++i)
            writer.add(name_of(static_cast<int>(i)), shapes[i]);
    }
    Recorder recorder;
    const Printout out = print(family_printmaster, recorder);
    ASSERT_EQ(out.pages.size(), 1u);
    ASSERT_EQ(out.pages[0].rows.size(), 1u);
    const PrintedRow& row = out.pages[0].rows[0];
    ASSERT_EQ(row.pictures, 4);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Bitmap& s = shapes[i];
        // Rows are stored in whole bytes, so the width is rounded up to a multiple of 8, while
        // centring uses the true width. The 13 by 7 shape has 16 bits a row and lands at (120 -
        // 13) / 2 = 53 and (64 - 7) / 2 = 28.
        const int row_bits = (s.width + 7) / 8 * 8;
        EXPECT_EQ(row.cells[i].dots,
                  expected_cell(s, row_bits, (120 - s.width) / 2, (64 - s.height) / 2).dots)
            << i;
    }
    EXPECT_EQ(page_text(out.pages[0])[1], "PrintMaster(tm) Graphics Catalog");
}

TEST_F(Catalog, NewPrintShopStylesShareTheirNamesAndIgnoreTheHeader) {
    write_library(new_print_shop_styles, 9);
    Recorder recorder;
    const Printout original = print(family_printshop_pog, recorder);
    expect_catalogue(original, "New Print Shop(tm) \"Original\" Style", 9);
    std::vector<uint8_t> png = read_file_bytes(dir_.file("LIB.PNG"));
    // Overwrites the first ten bytes of the file with other values; the nine pictures must still
    // come out unchanged, so nothing in those bytes may steer the printing.
    for (int i = 0; i < 10; ++i) png[static_cast<size_t>(i)] = static_cast<uint8_t>(0xF0 + i);
    dir_.write("LIB.PNG", png);
    expect_catalogue(print(family_printshop_png, recorder), "New Print Shop(tm) \"New\" Style", 9);
}

TEST_F(Catalog, NewPrintShopPicturesFileWithoutAWholeHeaderPrintsTheHeaderPageOnly) {
    write_library(family_printshop_pog, 3);
    const std::vector<uint8_t> pog = read_file_bytes(dir_.file("LIB.POG"));
    for (size_t size : {4u, 10u}) {
        SCOPED_TRACE(size);
        // Only the pictures file is cut. The three names are still there, so it is the lack of
        // picture data that ends the catalogue, and this counts as a printed catalogue with a
        // normal end, not as a failure to open.
        dir_.write("LIB.POG",
                   std::vector<uint8_t>(pog.begin(), pog.begin() + static_cast<long>(size)));
        Recorder recorder;
        const Printout out = print(family_printshop_pog, recorder);
        EXPECT_EQ(rows_per_page(out), (std::vector<size_t>{0}));
        EXPECT_EQ(out.last_commands(3),
                  (std::vector<std::string>{"form_feed", "text_spacing", "graphics_cmd[0]"}));
    }
}

TEST_F(Catalog, MissingFileIsNamedAndNothingIsPrinted) {
    write_library(family_printshop, 2);
    std::remove(dir_.file("LIB.DAT").c_str());
    Recorder recorder;
    std::string failed;
    EXPECT_FALSE(
        configured_catalogue(family_printshop, "D:\\LIB", recorder, recorder.stop, &failed));
    EXPECT_EQ(failed, "D:\\LIB.DAT");
    EXPECT_FALSE(
        configured_catalogue(family_printshop, "D:\\NONE", recorder, recorder.stop, &failed));
    // Both files are missing here and the names file is the one reported. In the case before, the
    // names file exists, so the pictures file is named instead.
    EXPECT_EQ(failed, "D:\\NONE.NAM");
    EXPECT_EQ(recorder.polls, 0) << "nothing was printed";
}

}  // namespace
