// Every printer shipped in VEXALO.CFP prints a catalogue that the stream
// decoder reads back as the pictures, captions and pages that went in, with
// every graphics line framed as its command announces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "library/library_writer.h"
#include "print/catalog.h"
#include "print/pagehead.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/shipped_printers.h"
#include "tests/support/stream_decoder.h"

namespace {

// A Print Shop picture sits 16 dots right of and 6 rows below its cell's
// corner. These set the picture's dots so that the cell holds the byte value
// at one place of the column layout (a column of pass p) or of the raster
// layout (byte g of a dot row), with the usual bit order.
void column_byte(Bitmap& b, int x, int pass, uint8_t value) {
    for (int k = 0; k < 8; ++k) b.set(x, 8 * pass + k - 6, value & (0x80 >> k));
}
void raster_byte(Bitmap& b, int y, int group, uint8_t value) {
    for (int k = 0; k < 8; ++k) b.set(8 * (group - 2) + k, y, value & (0x80 >> k));
}

// Picture i: its four corner dots, a flag (stem and arm) and a triangle whose
// sizes are its own and that neither mirror nor shift onto themselves, and
// the graphics bytes 3 (the Okidata's doubled byte), 13, 12 and 27 in both
// layouts; blank columns and rows give 0.
Bitmap picture(int i) {
    Bitmap b(88, 52);
    for (int x : {0, 87})
        for (int y : {0, 51}) b.set(x, y);
    for (int y = 3; y <= 40; ++y) b.set(3 + i, y);
    for (int x = 3 + i; x <= 20 + 5 * i; ++x) b.set(x, 3 + 2 * i);
    for (int y = 30; y <= 36 + i; ++y)
        for (int x = 50; x <= 50 + (y - 30); ++x) b.set(x, y);
    column_byte(b, 70, 6, 3);
    column_byte(b, 72, 6, 13);
    column_byte(b, 74, 6, 27);
    raster_byte(b, 25, 11, 3);
    raster_byte(b, 27, 11, 13);
    raster_byte(b, 29, 11, 12);
    return b;
}

std::string name_of(int n) {
    static const char* const kinds[] = {"CAT", "DOG",  "SHIP", "TREE", "STAR",
                                        "OWL", "KITE", "FISH", "HOUSE"};
    return std::string(kinds[n % 9]) + " " + std::to_string(n + 1);
}

class ShippedPrinters : public ::testing::Test {
  protected:
    void SetUp() override { setenv("VEXALO_DRIVE_D", dir_.path().c_str(), 1); }
    void TearDown() override { unsetenv("VEXALO_DRIVE_D"); }

    // Prints a Print Shop library of n pictures with the definition, as the
    // configuration holds it once the printer is chosen.
    Printout print(const printer_def& def, int n) {
        {
            LibraryWriter writer(dir_.path(), "CAT", family_printshop);
            for (int i = 0; i < n; ++i) writer.add(name_of(i), picture(i % 9));
            EXPECT_TRUE(writer.close());
        }
        vexalo_cfg.printer = def;
        vexalo_cfg.pics_per_row = def.pics_per_row;
        vexalo_cfg.rows_per_page = def.rows_per_page;
        CatalogObserver quiet;
        StopToken stop;
        std::string failed;
        const auto bytes = configured_catalogue(family_printshop, "D:\\CAT", quiet, stop, &failed);
        EXPECT_TRUE(bytes) << failed;
        return decode_stream(def, bytes.value_or(std::vector<uint8_t>{}));
    }

    TempDir dir_;
    DefaultConfig config_;
};

// Whether any graphics line carried the data byte value.
bool carries(const Printout& out, uint8_t value) {
    return std::any_of(out.tokens.begin(), out.tokens.end(), [&](const StreamToken& t) {
        return std::find(t.data.begin(), t.data.end(), value) != t.data.end();
    });
}

int differing_dots(const Bitmap& a, const Bitmap& b) {
    if (a.dots.size() != b.dots.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.dots.size(); ++i) n += (a.dots[i] != 0) != (b.dots[i] != 0);
    return n;
}

void expect_rows(const PrintedPage& page, int& next, int pictures, const printer_def& def) {
    const int lines = def.graphics_mode != 1 ? 64 : def.dots_per_byte > 7 ? 8 : 9;
    for (const PrintedRow& row : page.rows) {
        EXPECT_EQ(row.pictures, std::min<int>(def.pics_per_row, pictures - next));
        EXPECT_EQ(row.graphics_lines, lines);
        ASSERT_EQ(row.captions.size(), static_cast<size_t>(row.pictures));
        for (int i = 0; i < row.pictures; ++i, ++next) {
            SCOPED_TRACE(name_of(next));
            EXPECT_EQ(differing_dots(row.cells[static_cast<size_t>(i)],
                                     expected_cell(picture(next % 9), 88, 16, 6)),
                      0);
            EXPECT_EQ(trimmed(row.captions[static_cast<size_t>(i)]), name_of(next));
        }
    }
}

TEST_F(ShippedPrinters, EveryDefinitionPrintsACatalogueThatDecodesBackToItsPictures) {
    const std::vector<printer_def> printers = shipped_printers();
    ASSERT_GE(printers.size(), 9u);
    bool raster = false, column = false, translated = false;
    for (const printer_def& def : printers) {
        SCOPED_TRACE(def.name);
        (def.graphics_mode == 1 ? column : raster) = true;
        // A full page and a second page with a row of two.
        const int pictures = def.pics_per_row * def.rows_per_page + 2;
        const Printout out = print(def, pictures);
        EXPECT_EQ(out.framing_faults(def), std::vector<std::string>{});
        EXPECT_TRUE(carries(out, 0) && carries(out, 3) && carries(out, 13));
        ASSERT_EQ(out.pages.size(), 2u);
        EXPECT_EQ(out.pages[0].rows.size(), static_cast<size_t>(def.rows_per_page));
        EXPECT_EQ(out.pages[1].rows.size(), 1u);
        int next = 0;
        for (const PrintedPage& page : out.pages) {
            EXPECT_EQ(page_text(page),
                      (std::vector<std::string>{VERSION_LINE, "Print Shop(tm) Graphics Catalog",
                                                "For Library D:\\CAT"}));
            EXPECT_TRUE(page.form_feed);
            expect_rows(page, next, pictures, def);
        }
        EXPECT_EQ(next, pictures);
        EXPECT_EQ(out.last_commands(3),
                  (std::vector<std::string>{"form_feed", "text_spacing", "graphics_cmd[0]"}));
        if (xlat_entries_used(def) > 0) {
            // The stream holds the replacements, and they were read back.
            size_t sent = 0, data = 0;
            for (const StreamToken& t : out.tokens) sent += t.sent, data += t.data.size();
            EXPECT_GT(sent, data);
            translated = true;
        }
    }
    EXPECT_TRUE(column && raster && translated);
}

// What the check above relies on: a definition that a real printer would
// misread does not decode cleanly.
TEST_F(ShippedPrinters, ADefinitionThatMisframesItsDataIsNoticed) {
    const std::vector<printer_def> printers = shipped_printers();
    const auto first = [&](bool column) {
        return *std::find_if(printers.begin(), printers.end(), [&](const printer_def& d) {
            return (d.graphics_mode == 1) == column;
        });
    };
    struct Case {
        const char* what;
        bool column;
        void (*spoil)(printer_def&);
        std::string fault;
    } cases[] = {
        {"a line start one column long", true,
         [](printer_def& d) { d.graphics_cmd[2].bytes[2] = 241; },
         "graphics_cmd[2] announces 241 bytes for a line of 240"},
        {"a caption gap whose column is not in the slot", true,
         [](printer_def& d) { d.caption_gap.count = 4; },
         "caption_gap: its bit image reaches beyond the slot"},
        {"13 sent as a byte that also stands for itself", true,
         [](printer_def& d) {
             d.xlat_count = 1;
             d.xlat[0] = {13, {1, 10, 0, 0, 0}};
         },
         "graphics_cmd[2]: data the translation table leaves unclear"},
        {"a raster row short of its bytes", false,
         [](printer_def& d) {
             std::memcpy(d.graphics_cmd[2].bytes, "\x1B*b29W", 6);
             d.graphics_cmd[2].count = 6;
         },
         "graphics_cmd[2] announces 29 bytes for a line of 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printer_def def = first(c.column);
        c.spoil(def);
        const std::vector<std::string> faults = print(def, 2).framing_faults(def);
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end())
            << ::testing::PrintToString(faults);
    }
}

}  // namespace
