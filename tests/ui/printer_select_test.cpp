/*
 * Writes small VEXALO.CFP files, runs get_printer() on queued keys and checks which definition
 * ends up in vexalo_cfg. The files are built from patterned records behind a two-byte header, and
 * the row count in a record tells which entry was taken. The fixture resets the global
 * configuration and keeps a copy of it, against which refused or failed selections are compared.
 * Every selection must use up its keys exactly, so a missing or an extra prompt shows as a
 * failure.
 */
#include "ui/printer_select.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "tests/support/error_boxes.h"

namespace {

// A definition named name, its rows per page telling it apart, every other
// byte set so that a copy that dropped any shows.
printer_def record(const std::string& name, int rows_per_page) {
    printer_def def;
    auto* p = reinterpret_cast<uint8_t*>(&def);
    // The row count shifts the pattern, so records with different counts differ in more than that
    // field: with 5 rows the bytes start 5, 18, 31, and with 9 rows 9, 22, 35.
    for (size_t i = 0; i < sizeof def; ++i) p[i] = static_cast<uint8_t>(i * 13 + rows_per_page);
    // The field is cleared first because the copy below brings no terminator; a name must be
    // shorter than the field to be terminated, and never longer than it.
    std::memset(def.name, 0, sizeof def.name);
    std::memcpy(def.name, name.data(), name.size());
    def.rows_per_page = static_cast<int16_t>(rows_per_page);
    def.pics_per_row = 3;
    return def;
}

std::string bytes_of(const printer_def& def) {
    return {reinterpret_cast<const char*>(&def), sizeof def};
}

std::string printer_file(const std::vector<printer_def>& defs,
                         const std::string& header = "v\x03") {
    // The records follow the header directly, with no count and no separators, so the number of
    // entries follows from the file's length alone.
    std::string file = header;
    for (const printer_def& def : defs) file += bytes_of(def);
    return file;
}

class PrinterSelection : public ScratchFolderTest {
  protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        setenv("VEXALO_DATA_DIR", "/nonexistent-data-dir", 1);  // only this folder's file counts
        init_config(&vexalo_cfg);
        cfgchanged = 0;
        // The copy is taken after the reset, so unchanged() compares with the default
        // configuration unless a test takes a new copy.
        before_ = vexalo_cfg;
    }
    void TearDown() override {
        unsetenv("VEXALO_DATA_DIR");
        ScratchFolderTest::TearDown();
    }
    bool unchanged() const {
        return std::memcmp(&before_, &vexalo_cfg, sizeof before_) == 0 && cfgchanged == 0;
    }
    // Runs the selection on keys; every key is used and no more are asked for.
    void select(std::initializer_list<int> keys) {
        boxes.keys(keys);
        get_printer();
        EXPECT_EQ(boxes.pending(), 0u);
        EXPECT_EQ(boxes.overruns(), 0);
    }

    config_rec before_;
};

// The header must be 'v' followed by 3: a lower version or 0xFF is obsolete, 4 is newer. In the
// last case the header is good but the record is cut to 553 bytes, which leaves nothing to offer.
TEST_F(PrinterSelection, UnusableFilesAreReportedAndChangeNothing) {
    const struct {
        const char* what;
        bool exists;
        std::string contents;
        const char* message;
    } cases[] = {
        {"missing", false, "", "Printer Configuration File Not Found"},
        {"one byte", true, "v", "Error reading Printer Configuration File"},
        {"no mark", true, printer_file({record("A", 5)}, "V\x03"),
         "Obsolete Printer Configuration File"},
        {"version 2", true, printer_file({record("A", 5)}, "v\x02"),
         "Obsolete Printer Configuration File"},
        {"version 0xFF", true, printer_file({record("A", 5)}, "v\xFF"),
         "Obsolete Printer Configuration File"},
        {"version 4", true, printer_file({record("A", 5)}, "v\x04"),
         "Printer Configuration File may be for a newer version"},
        {"no whole record", true, "v\x03" + bytes_of(record("A", 5)).substr(0, 553),
         "No Printers Found in Printer Configuration File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("VEXALO.CFP");
        if (c.exists) write_file("VEXALO.CFP", c.contents);
        // The messages add up from case to case, and the check below compares the whole list, so
        // it has to start empty.
        boxes.messages.clear();
        select({KEY_ENTER});
        EXPECT_EQ(boxes.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(unchanged());
    }
}

TEST_F(PrinterSelection, OffersTheFirstFortyWholeRecords) {
    // End moves to the last entry offered, whose row count gives its position. Of 41 records,
    // numbered from 0, the last offered is number 39 with 49 rows, not number 40 with 50. In the
    // second file the 100 bytes left over make no entry, so End reaches "Two" with 6 rows.
    const struct {
        const char* what;
        std::string file;
        int last_rows;
    } cases[] = {
        {"41 records",
         [] {
             std::vector<printer_def> defs;
             for (int i = 0; i < 41; ++i)
                 defs.push_back(record("Printer " + std::to_string(i), 10 + i));
             return printer_file(defs);
         }(),
         10 + 39},
        {"two records and 100 bytes",
         printer_file({record("One", 4), record("Two", 6)}) + std::string(100, 'z'), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("VEXALO.CFP", c.file);
        select({KEY_END, KEY_ENTER, char_key('Y')});
        EXPECT_EQ(+vexalo_cfg.printer.rows_per_page, c.last_rows) << "the last entry offered";
    }
}

TEST_F(PrinterSelection, ConfirmedChoiceInstallsTheWholeRecord) {
    const printer_def chosen = record("Star NX-10", 5);
    write_file("VEXALO.CFP", printer_file({record("Other", 9), chosen}));
    select({char_key('s'), KEY_ENTER, char_key('Y')});  // jumps to the entry beginning with S
    EXPECT_TRUE(bytes_of(vexalo_cfg.printer) == bytes_of(chosen))
        << "bit-identical to its list entry";
    // The rows and pictures of the chosen printer are also copied to the configuration's own
    // fields, outside the printer record.
    EXPECT_EQ(+vexalo_cfg.rows_per_page, 5);
    EXPECT_EQ(+vexalo_cfg.pics_per_row, 3);
    EXPECT_EQ(cfgchanged, 1);
    EXPECT_TRUE(boxes.seen("You selected: Star NX-10"));
    EXPECT_TRUE(boxes.seen("[ Use Arrows To Move To Printer, Press Enter to Select It ]"));
}

TEST_F(PrinterSelection, StartsOnTheLastEntryNamedAsTheCurrentPrinter) {
    const std::string current = vexalo_cfg.printer.name;
    // Two entries bear the current name. Enter without any movement takes the one the bar starts
    // on, and the 7 rows show that it is the second.
    write_file("VEXALO.CFP", printer_file({record("A", 4), record(current, 5), record("B", 6),
                                           record(current, 7), record("C", 8)}));
    select({KEY_ENTER, char_key('Y')});
    EXPECT_EQ(+vexalo_cfg.printer.rows_per_page, 7);
}

TEST_F(PrinterSelection, RefusedChoiceIsForgottenAndEscKeepsThePrinter) {
    write_file("VEXALO.CFP", printer_file({record("Panasonic KX-P1124", 5)}));
    // N returns to the list, Esc leaves it, and the final Y answers the prompt that reports the
    // retained printer.
    select({KEY_ENTER, char_key('N'), KEY_ESC, char_key('Y')});
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(boxes.seen("You selected: Panasonic KX-P1124"));
    EXPECT_TRUE(boxes.seen("You selected: (none)  Original printer setting retained:"));
    EXPECT_TRUE(boxes.seen("Epson FX 80/100+"));
}

TEST_F(PrinterSelection, NamesWithoutTheirEndAreShownWithinTheField) {
    printer_def long_name = record("", 5);
    std::memset(long_name.name, 'L', sizeof long_name.name);  // no terminator
    // The current name lacks its terminator too, so finding the match needs a comparison that
    // stops at the end of both fields.
    std::memset(vexalo_cfg.printer.name, 'L', sizeof vexalo_cfg.printer.name);
    before_ = vexalo_cfg;
    write_file("VEXALO.CFP", printer_file({record("A", 4), long_name}));
    select({KEY_ENTER, char_key('Y')});
    EXPECT_EQ(+vexalo_cfg.printer.rows_per_page, 5) << "the list started on the matching name";
    EXPECT_TRUE(boxes.seen("You selected: " + std::string(30, 'L')));
    EXPECT_FALSE(boxes.seen(std::string(31, 'L')));
}

TEST_F(PrinterSelection, ControlBytesInANameAreShownAsTheyAre) {
    // Through the escapes of the text output these would recolour the rest.
    write_file("VEXALO.CFP", printer_file({record("Odd\x1b"
                                                  "AO\n",
                                                  4)}));
    select({KEY_ENTER, char_key('Y')});
    // The literal is split after \x1b because the A would otherwise be read as a further hex digit
    // of the escape.
    EXPECT_TRUE(
        boxes.seen("You selected: Odd\x1b"
                   "AO\n"));
}

}  // namespace
