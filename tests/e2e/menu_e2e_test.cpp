// The main menu on a real terminal: every pull-down as the user opens it,
// saving the configuration, the overview and the paper movement commands.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/vexalo_session.h"

namespace {

namespace fs = std::filesystem;
using e2e::file_bytes;
using e2e::Terminal;

// Drives the program's menu through a virtual terminal and checks the result by screen position,
// cell attribute and file content. Each test starts its own session, sends keys, waits for the
// text that shows the program has caught up, and only then reads the screen directly, since a
// direct read does not wait. The sessions work in the fixture's folder dir_, where saved and
// printed files are looked for, and end through quit.
class MenuE2e : public e2e::VexaloSession {
  protected:
    // The items of a pull-down: texts one column into its interior.
    void expect_items(Terminal& t, int top, int left, const std::vector<std::string>& items,
                      const char* menu) {
        // top and left are the border's corner: with 10 and 3, the first item is expected at row
        // 11, column 5. Trailing blanks in the texts count too, so they pin the padding.
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_TRUE(t.wait_text_at(top + 1 + static_cast<int>(i), left + 2, items[i]))
                << menu << " item " << i;
        // The bottom corner must follow the last item directly, so an extra item in the menu fails
        // here even when all the listed ones match.
        EXPECT_EQ(t.text(top + 1 + static_cast<int>(items.size()), left, 1), "└") << menu;
    }
};

TEST_F(MenuE2e, EveryPullDownWithItsTexts) {
    auto t = start();
    t->key(VTERM_KEY_DOWN);
    expect_items(*t, 10, 3, {"Product Overview ", "Exit [Esc]       "}, "Information");
    t->key(VTERM_KEY_RIGHT);
    ASSERT_TRUE(t->wait_text_at(9, 4, " Print Catalog of Graphics"));
    expect_items(
        *t, 10, 16,
        {"NewsMaster(tm) Library(s) ", "PrintMaster(tm) Library(s)", "Print Shop(tm) Library(s) ",
         "NeW Print Shop(tm)        ", "Form Feed                 ", "Line Feed                 ",
         "Exit [Esc]                "},
        "Print");
    // The submenu opens level with its parent: NeW Print Shop(tm) is the fourth item, on row 14,
    // and a top of 13 puts the submenu's first item on row 14 as well.
    t->ch('w');
    expect_items(
        *t, 13, 38,
        {"Original Style Library(s)", "New Style Library(s)     ", "Form Feed                ",
         "Line Feed                ", "Exit [Esc]               "},
        "NeW Print Shop");
    // Esc closes one level only, so the Print pull-down must still be showing afterwards.
    t->esc();
    ASSERT_TRUE(t->wait_gone("Original Style"));
    EXPECT_TRUE(t->contains("NeW Print Shop(tm)"));
    t->key(VTERM_KEY_RIGHT);
    ASSERT_TRUE(t->wait_text_at(9, 4, " Revise Configuration Parameters"));
    expect_items(*t, 10, 23,
                 {"Color selection   ", "Printer selection ", "Printer Port selection",
                  "Directories       ", "Save configuration", "Exit [Esc]        "},
                 "Config");
    t->key(VTERM_KEY_RIGHT);  // the bar moves to OS Shell, nothing opens
    ASSERT_TRUE(t->wait_text_at(9, 4, " Execute DOS commands  (this requires file COMMAND.COM)"));
    EXPECT_TRUE(t->wait_gone("Color selection"));
    t->key(VTERM_KEY_RIGHT);
    ASSERT_TRUE(t->wait_text_at(9, 4, " Exit Vexalo, Return to DOS"));
    quit(*t, 'n');
}

TEST_F(MenuE2e, SaveConfigurationWritesTheFileAndQuitAsksNoMore) {
    auto t = start();
    t->ch('c');
    ASSERT_TRUE(t->wait_text("Save configuration"));
    t->ch('s');
    ASSERT_TRUE(t->wait_until([&] { return fs::exists(dir_ / "VEXALO.CFG"); }, "VEXALO.CFG"));
    // The file is two leading bytes followed by config_rec, so 829 means a record of 827 bytes;
    // changing the record's size breaks this check.
    EXPECT_EQ(fs::file_size(dir_ / "VEXALO.CFG"), 829u);
    EXPECT_EQ(file_bytes(dir_ / "VEXALO.CFG").substr(0, 2), "v\x03");
    EXPECT_TRUE(t->contains("Save configuration")) << "the pull-down stays open";
    // No answer letter is passed here, unlike the 'n' of the other tests, because the
    // configuration has just been saved.
    quit(*t, '\0');
}

TEST_F(MenuE2e, ColourDialogueCancelledStillRedrawsAndReopensConfig) {
    auto t = start();
    t->ch('c');
    ASSERT_TRUE(t->wait_text("Color selection"));
    // Enter needs no arrow key first, as the bar starts on Color selection.
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text("Use Arrows To Pick Color"));
    t->esc();
    ASSERT_TRUE(t->wait_gone("Use Arrows To Pick Color"));
    // The frame is back and the Config pull-down open on its first item.
    EXPECT_TRUE(t->wait_text_at(9, 4, " Revise Configuration Parameters"));
    EXPECT_TRUE(t->wait_text_at(11, 25, "Color selection   "));
    EXPECT_EQ(t->cell(11, 25).attr, 0x71) << "the bar on Color selection";
    EXPECT_TRUE(t->contains("[F1]=Help"));
    EXPECT_TRUE(t->contains("Version 2.7"));
    quit(*t, 'n');
}

TEST_F(MenuE2e, ProductOverviewUntilAKey) {
    auto t = start();
    t->ch('i');
    t->ch('o');
    ASSERT_TRUE(t->wait_text("[ Product Overview ]"));
    // The last argument is the number of cells to read and must equal the expected text's length,
    // here 53.
    EXPECT_EQ(t->text(7, 13, 53), "Vexalo consists of a family of utilities for managing");
    EXPECT_EQ(t->text(13, 19, 42), "are registered trademarks of Unison World.");
    EXPECT_TRUE(t->wait_text_at(20, 27, "Press any key to continue"));
    EXPECT_EQ(t->cell(20, 27).attr, 0x1E);
    // Alt-X asks to quit from inside this wait too; refused, the wait goes on.
    t->alt('x');
    ASSERT_TRUE(t->wait_text("Quit Vexalo, are you sure?"));
    t->ch('n');
    ASSERT_TRUE(t->wait_gone("Quit Vexalo"));
    // The 'n' was used up by the question and must not count as the key that closes the overview.
    EXPECT_TRUE(t->contains("[ Product Overview ]"));
    t->ch('x');
    ASSERT_TRUE(t->wait_gone("[ Product Overview ]"));
    EXPECT_TRUE(t->wait_text_at(11, 5, "Product Overview ")) << "the pull-down is back";
    quit(*t, 'n');
}

TEST_F(MenuE2e, FormFeedAndLineFeedReachTheFirstPortsTarget) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        fs::path target;
    };
    const fs::path chosen = dir_ / "printer.out";
    const Case cases[] = {{"LPT1.PRN in the folder", {}, dir_ / "LPT1.PRN"},
                          {"VEXALO_LPT1", {{"VEXALO_LPT1", chosen.string()}}, chosen}};
    for (const Case& c : cases) {
        // The environment is given at the start, so each case needs a session of its own.
        auto t = start(c.env);
        t->ch('p');
        ASSERT_TRUE(t->wait_text("Form Feed"));
        t->ch('f');
        ASSERT_TRUE(t->wait_until([&] { return file_bytes(c.target) == "\x0C"; }, "form feed"))
            << c.name;
        t->ch('l');
        // The whole file is compared, so the line feed must be appended to the form feed already
        // there, with nothing between or after.
        ASSERT_TRUE(t->wait_until([&] { return file_bytes(c.target) == "\x0C\r\n"; }, "line feed"))
            << c.name;
        EXPECT_TRUE(t->contains("Line Feed")) << "the pull-down stays open";
        quit(*t, 'n');
        fs::remove(c.target);
    }
}

}  // namespace
