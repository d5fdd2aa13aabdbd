// F1 in the real program: the help window over the main menu, with the help
// file built from data/help and without one.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "help/help_topics.h"
#include "tests/e2e/harness.h"
#include "tests/help/help_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Options;
using e2e::Terminal;

// The help window's first text line: screen row 4, column 9.
constexpr int kTextRow = 4, kTextCol = 9;

class HelpE2e : public testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_ / "empty"); }

    // Starts Vexalo in an empty folder (so no VEXALO.CFG) and gets past the
    // start-up message to the menu bar.
    std::unique_ptr<Terminal> start(const std::string& data_dir) {
        Options options;
        options.cwd = dir_.string();
        options.env = {{"VEXALO_DATA_DIR", data_dir}};
        auto t = std::make_unique<Terminal>(e2e::bin("vexalo"), options);
        EXPECT_TRUE(t->wait_text("Configuration file not found"));
        t->ch(' ');
        EXPECT_TRUE(t->wait_text("[ Select Processing Option ]"));
        EXPECT_TRUE(t->wait_gone("Configuration file not found"));
        return t;
    }
    // F1 shows the text; Esc closes help again.
    void expect_help(Terminal& t, const std::string& first_line, const char* where) {
        t.fkey(1);
        EXPECT_TRUE(t.wait_text_at(kTextRow, kTextCol, first_line)) << where;
        EXPECT_TRUE(t.contains("[ Help ]")) << where;
        t.esc();
        EXPECT_TRUE(t.wait_gone("[ Help ]")) << where;
    }

    const ScratchFolder scratch_{"vexalo-help-e2e"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(HelpE2e, F1ShowsTheCategoryOfTheBarItemAndThePullDownItem) {
    auto t = start(VEXALO_BUILD_DIR "/share/vexalo");
    const std::string main_menu = "Vexalo prints catalogs", config = "The Config menu sets up";
    expect_help(*t, main_menu, "Information on the bar");
    t->key(VTERM_KEY_RIGHT);
    expect_help(*t, "Print makes a catalog", "Print on the bar");
    t->key(VTERM_KEY_RIGHT);
    expect_help(*t, config, "Config on the bar");
    t->key(VTERM_KEY_ENTER);  // the Config pull-down, on Color selection
    ASSERT_TRUE(t->wait_text("Color selection"));
    expect_help(*t, "This screen sets the colors", "Color selection");
    t->key(VTERM_KEY_END);  // Exit [Esc]: no category of its own
    expect_help(*t, config, "Exit under Config");
    t->esc();
    ASSERT_TRUE(t->wait_gone("Color selection"));
    t->key(VTERM_KEY_LEFT);
    t->key(VTERM_KEY_LEFT);
    t->key(VTERM_KEY_ENTER);  // the Information pull-down
    ASSERT_TRUE(t->wait_text("Product Overview"));
    t->key(VTERM_KEY_DOWN);  // Exit [Esc]
    expect_help(*t, main_menu, "Exit under Information");
}

// Each screen's F1 lands on the text that explains that screen: the library
// list keeps the category of its Print item, the entry forms give their
// fields' categories, the printer list and the port menu their own.
TEST_F(HelpE2e, F1OnTheScreensOfPrintingAndConfiguration) {
    auto t = start(VEXALO_BUILD_DIR "/share/vexalo");
    t->key(VTERM_KEY_RIGHT);
    t->key(VTERM_KEY_ENTER);  // the Print pull-down
    ASSERT_TRUE(t->wait_text("Print Shop(tm) Library(s)"));
    t->ch('s');
    ASSERT_TRUE(t->wait_text("[ Select Library ]"));
    expect_help(*t, "Print makes a catalog", "library list");
    t->key(VTERM_KEY_ENTER);  // "(New Dir)", the only entry of an empty folder
    ASSERT_TRUE(t->wait_text("[ Specify Directory ]"));
    expect_help(*t, "This window changes the directory", "single directory");
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Specify Directory ]"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Select Library ]"));
    t->esc();
    t->key(VTERM_KEY_RIGHT);
    t->key(VTERM_KEY_ENTER);  // the Config pull-down
    ASSERT_TRUE(t->wait_text("Color selection"));
    t->ch('d');
    ASSERT_TRUE(t->wait_text("[ Specify Directories ]"));
    expect_help(*t, "This form sets where Vexalo looks", "directories");
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Specify Directories ]"));
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Press Enter to Select It ]"));
    expect_help(*t, "This list shows the printers", "printer list");
    t->esc();
    ASSERT_TRUE(t->wait_text("You selected: (none)"));
    t->ch('y');
    ASSERT_TRUE(t->wait_gone("You selected: (none)"));
    t->ch('o');
    ASSERT_TRUE(t->wait_text("Move To Printer Port"));
    expect_help(*t, "Choose the port the printer is on", "port menu");
    t->esc();
    EXPECT_TRUE(t->wait_gone("Move To Printer Port"));
}

TEST_F(HelpE2e, ReferencesAndPagesInTheRealWindow) {
    auto t = start(VEXALO_BUILD_DIR "/share/vexalo");
    t->fkey(1);
    ASSERT_TRUE(t->wait_text_at(kTextRow, kTextCol, "Vexalo prints catalogs"));
    EXPECT_TRUE(t->wait_text_at(21, 60, "\u2500\u2500\u2500\u2500\u2500PgDn"));
    t->key(VTERM_KEY_PAGEDOWN);
    ASSERT_TRUE(t->wait_text_at(kTextRow, kTextCol, "Where Vexalo keeps its things:"));
    EXPECT_TRUE(t->wait_text_at(21, 60, "PgUp/PgDn"));
    t->type("i");  // the bar to the page's reference beginning with I: Index
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text_at(kTextRow, kTextCol, "The subjects of Vexalo's help:"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("[ Help ]"));
    EXPECT_TRUE(t->wait_text("[ Select Processing Option ]"));
}

// A hand-made help file whose first page has 17 lines: the seventeenth's line
// feed scrolls the window by a row, and the references move with their text.
// The second page, of 16 lines, shows whole.
TEST_F(HelpE2e, APageOfSeventeenLinesScrollsByOneRowAndItsReferencesWithIt) {
    std::string page1 = "^GONE^ is the first line\n";
    for (int n = 2; n <= 17; ++n)
        page1 += n == 3 ? "see ^OTHER^ on line 3\n" : "line " + std::to_string(n) + "\n";
    std::string page2;
    for (int n = 1; n <= 16; ++n) page2 += "page 2 line " + std::to_string(n) + "\n";
    std::ofstream(dir_ / "VEXALO.HLP", std::ios::binary)
        << help_bytes({{HELP_MAIN_MENU, "MAIN", page1 + "*P\n" + page2 + "*E\n"},
                       {0, "OTHER", "the other category\n*E\n"}});
    const std::string blank_row(62, ' ');

    auto t = start((dir_ / "empty").string());
    t->fkey(1);
    ASSERT_TRUE(t->wait_text_at(kTextRow, kTextCol, "line 2 "));
    EXPECT_TRUE(t->wait_text_at(kTextRow + 1, kTextCol, "see OTHER on line 3"));
    EXPECT_TRUE(t->wait_text_at(kTextRow + 15, kTextCol, "line 17"));
    EXPECT_TRUE(t->wait_text_at(kTextRow + 16, kTextCol, blank_row));

    t->key(VTERM_KEY_PAGEDOWN);
    ASSERT_TRUE(t->wait_text_at(kTextRow, kTextCol, "page 2 line 1 "));
    EXPECT_TRUE(t->wait_text_at(kTextRow + 15, kTextCol, "page 2 line 16"));
    EXPECT_TRUE(t->wait_text_at(kTextRow + 16, kTextCol, blank_row));

    // Back on the first page the bar starts on the first reference still in
    // the window, over its text.
    t->key(VTERM_KEY_PAGEUP);
    ASSERT_TRUE(t->wait_text_at(kTextRow, kTextCol, "line 2 "));
    const int text_attr = t->cell(kTextRow + 1, kTextCol).attr;
    EXPECT_TRUE(t->wait_until([&] { return t->cell(kTextRow + 1, kTextCol + 4).attr != text_attr; },
                              "the bar on OTHER"));
    EXPECT_EQ(t->cell(kTextRow + 2, kTextCol + 4).attr, text_attr) << "nothing a row lower";
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text_at(kTextRow, kTextCol, "the other category"));
    t->esc();
    EXPECT_TRUE(t->wait_gone("[ Help ]"));
}

TEST_F(HelpE2e, WithoutTheHelpFileF1SaysSo) {
    auto t = start((dir_ / "empty").string());
    t->fkey(1);
    EXPECT_TRUE(t->wait_text_at(kTextRow, kTextCol, "Help file not found:  VEXALO.HLP"));
    EXPECT_TRUE(t->wait_text_at(kTextRow + 1, kTextCol, "Press a key to continue."));
    t->ch('x');
    EXPECT_TRUE(t->wait_gone("[ Help ]"));
    EXPECT_TRUE(t->wait_text("[ Select Processing Option ]"));
}

}  // namespace
