// The Config screens on a real terminal: a printer chosen from the shipped
// VEXALO.CFP and saved, the port menu sending the paper commands to LPT2,
// and help in the printer list.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/config_rec.h"
#include "printer/printer_def.h"
#include "tests/e2e/vexalo_session.h"

namespace {

using e2e::file_bytes;
using e2e::Terminal;
namespace fs = std::filesystem;

const char* const kPrinterTitle = "[ Use Arrows To Move To Printer, Press Enter to Select It ]";
const char* const kPortTitle = "[ Use Arrows To Move To Printer Port, Press Enter to Select It ]";
const char* const kShippedPrinters = VEXALO_BUILD_DIR "/share/vexalo/VEXALO.CFP";

// The record of the named printer in a printer file ("" when it holds none).
std::string printer_record(const std::string& file, const std::string& name) {
    for (size_t at = 2; at + sizeof(printer_def) <= file.size(); at += sizeof(printer_def))
        if (std::string(file.c_str() + at, strnlen(file.c_str() + at, PRINTER_NAME_MAX + 1)) ==
            name)
            return file.substr(at, sizeof(printer_def));
    return "";
}

int16_t word_at(const std::string& bytes, size_t offset) {
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class ConfigE2e : public e2e::VexaloSession {
  protected:
    void open_printer_list(Terminal& t) {
        t.ch('c');
        ASSERT_TRUE(t.wait_text("Printer selection"));
        t.ch('p');
        ASSERT_TRUE(t.wait_text(kPrinterTitle));
    }
};

TEST_F(ConfigE2e, PrinterChosenFromTheShippedFileConfirmedAndSaved) {
    const std::string chosen = "IBM Proprinter II/XL";
    const std::string record = printer_record(file_bytes(kShippedPrinters), chosen);
    ASSERT_EQ(record.size(), sizeof(printer_def)) << chosen << " in " << kShippedPrinters;

    auto t = start();
    open_printer_list(*t);
    EXPECT_TRUE(t->contains(" [Enter]=Select "));
    EXPECT_TRUE(t->contains(" [Esc]=Cancel "));
    EXPECT_TRUE(t->contains("HP LaserJet/DeskJet (PCL)"));

    // A choice answered N is forgotten; Esc then says the old one stays.
    t->ch('i');
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text_at(11, 8, "You selected: " + chosen));
    ASSERT_TRUE(t->wait_text("Is this information correct?"));
    t->ch('n');
    ASSERT_TRUE(t->wait_text(kPrinterTitle));
    t->esc();
    ASSERT_TRUE(t->wait_text_at(11, 8, "You selected: (none)  Original printer setting retained:"));
    EXPECT_NE(t->row_text(13).find("Epson FX 80/100+"), std::string::npos) << t->dump();
    ASSERT_TRUE(t->wait_text("Is this information correct?"));
    t->ch('n');

    // The list starts again on the current printer; this time Y.
    ASSERT_TRUE(t->wait_text(kPrinterTitle));
    t->ch('i');
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text_at(11, 8, "You selected: " + chosen));
    ASSERT_TRUE(t->wait_text("Is this information correct?"));
    t->ch('y');
    ASSERT_TRUE(t->wait_gone(kPrinterTitle));
    ASSERT_TRUE(t->wait_text("Save configuration"));

    t->ch('s');
    ASSERT_TRUE(t->wait_until([&] { return fs::exists(dir_ / "VEXALO.CFG"); }, "VEXALO.CFG"));
    const std::string cfg = file_bytes(dir_ / "VEXALO.CFG");
    ASSERT_EQ(cfg.size(), 2 + sizeof(config_rec));
    EXPECT_TRUE(cfg.compare(2 + offsetof(config_rec, printer), sizeof(printer_def), record) == 0)
        << "the saved printer is the shipped record";
    EXPECT_EQ(word_at(cfg, 2 + offsetof(config_rec, pics_per_row)),
              word_at(record, offsetof(printer_def, pics_per_row)));
    EXPECT_EQ(word_at(cfg, 2 + offsetof(config_rec, rows_per_page)),
              word_at(record, offsetof(printer_def, rows_per_page)));
    quit(*t, '\0');  // saved: no question

    // Started again, the program prints with it.
    auto again = start();
    again->ch('p');
    ASSERT_TRUE(again->wait_text("Print Shop(tm) Library(s)"));
    again->ch('s');
    EXPECT_TRUE(again->wait_text("Using " + chosen));
    again->esc();
    ASSERT_TRUE(again->wait_gone("[ Print Graphics Catalog ]"));
    quit(*again, '\0');
}

// With no room for a single byte (`ulimit -f 0`) a save is refused with the
// message of the write that failed; the program goes on, the previous file
// stays as it was and no temporary file is left beside it.
TEST_F(ConfigE2e, SaveBeyondTheFileSizeLimitIsReported) {
    auto first = start();
    first->ch('c');
    ASSERT_TRUE(first->wait_text("Save configuration"));
    first->ch('s');
    ASSERT_TRUE(first->wait_until([&] { return fs::exists(dir_ / "VEXALO.CFG"); }, "VEXALO.CFG"));
    quit(*first, '\0');
    const std::string previous = file_bytes(dir_ / "VEXALO.CFG");
    ASSERT_EQ(previous.size(), 2 + sizeof(config_rec));

    file_size_limit_ = 0;
    auto t = start();
    t->ch('c');
    ASSERT_TRUE(t->wait_text("Save configuration"));
    t->ch('s');
    ASSERT_TRUE(t->wait_text("Error Writing Configuration File Version"));
    t->ch(' ');
    ASSERT_TRUE(t->wait_gone("Error Writing Configuration File Version"));
    EXPECT_EQ(file_bytes(dir_ / "VEXALO.CFG"), previous);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left";
    quit(*t, '\0');
}

TEST_F(ConfigE2e, PortMenuMovesFormFeedAndLineFeedToLpt2) {
    const fs::path first = dir_ / "first.out", second = dir_ / "second.out";
    auto t = start({{"VEXALO_LPT1", first.string()}, {"VEXALO_LPT2", second.string()}});
    t->ch('c');
    ASSERT_TRUE(t->wait_text("Printer Port selection"));
    t->ch('o');
    ASSERT_TRUE(t->wait_text(kPortTitle));
    // Each item in its bar of 8 columns, the text one column into it.
    EXPECT_EQ(t->text(15, 4, 31), "  LPT1    LPT2    LPT3   Cancel");
    EXPECT_TRUE(t->wait_text_at(16, 4, " LPT1 - parallel port #1, usually same as \"PRN\""));
    t->key(VTERM_KEY_RIGHT);
    EXPECT_TRUE(t->wait_text_at(16, 4, " LPT2 - parallel port #2"));
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_gone(kPortTitle));
    t->esc();  // Config closes, the bar stays on it
    ASSERT_TRUE(t->wait_gone("Printer Port selection"));

    t->ch('p');
    ASSERT_TRUE(t->wait_text("Form Feed"));
    t->ch('f');
    ASSERT_TRUE(t->wait_until([&] { return file_bytes(second) == "\x0C"; }, "form feed on LPT2"));
    t->ch('l');
    ASSERT_TRUE(
        t->wait_until([&] { return file_bytes(second) == "\x0C\r\n"; }, "line feed on LPT2"));
    EXPECT_FALSE(fs::exists(first)) << "nothing went to LPT1";
    t->ch('s');
    EXPECT_TRUE(t->wait_text("attached to printer port LPT2"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Print Graphics Catalog ]"));

    quit(*t, 'y');
    const std::string cfg = file_bytes(dir_ / "VEXALO.CFG");
    ASSERT_EQ(cfg.size(), 2 + sizeof(config_rec));
    EXPECT_EQ(word_at(cfg, 2 + offsetof(config_rec, prn_port)), 1);
}

TEST_F(ConfigE2e, F1InThePrinterListShowsItsHelp) {
    auto t = start();
    open_printer_list(*t);
    t->fkey(1);
    ASSERT_TRUE(t->wait_text("[ Help ]"));
    EXPECT_TRUE(
        t->wait_text_at(4, 9, "This list shows the printers described in the printer file"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Help ]"));
    // The list is still there and still answers.
    ASSERT_TRUE(t->wait_text(kPrinterTitle));
    t->esc();
    ASSERT_TRUE(t->wait_text("You selected: (none)"));
    t->ch('y');
    ASSERT_TRUE(t->wait_gone(kPrinterTitle));
    quit(*t, 'n');
}

}  // namespace
