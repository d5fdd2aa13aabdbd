// The main menu tree as the user walks it, and the menu loop's answers to
// each way a menu run ends.
#include "ui/main_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/config_rec.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "ui/frame.h"
#include "ui/prompts.h"
#include "ui/startup.h"
#include "ui_test_support.h"

namespace {

class MainMenuTest : public ::testing::Test, public UiTest {
  protected:
    void SetUp() override { install_snapshot_key(); }
    int menu_attr() const { return normal_attr(vexalo_cfg.menu_color); }
    int hot_attr() const { return hilight_attr(vexalo_cfg.menu_color); }
    int bar_attr() const { return normal_attr(vexalo_cfg.menu_bar_color); }
};

uint8_t attr_at(const Snapshot& s, int row, int col) {
    return static_cast<uint8_t>(s.attrs[row][col]);
}

std::string box_top(int width) {
    return "\xDA" + std::string(width - 2, '\xC4') + "\xBF";
}
std::string box_bottom(int width) {
    return "\xC0" + std::string(width - 2, '\xC4') + "\xD9";
}

// Every item, visited in order with the snapshot key: its tag (definition
// order) and its help category.
TEST_F(MainMenuTest, TagsAndHelpCategoriesOfEveryItem) {
    backend().keys({KEY_F2,                              // Information
                    KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2,  // its pull-down
                    KEY_RIGHT, KEY_F2, KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2,
                    KEY_ENTER, KEY_F2, KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2,
                    KEY_DOWN, KEY_F2, KEY_ESC,                             // the NeW Print Shop
                                                                           // pull-down, then back
                    KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2,  // rest of Print
                    KEY_RIGHT, KEY_F2, KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2,
                    KEY_DOWN, KEY_F2, KEY_DOWN, KEY_F2,    // Config
                    KEY_RIGHT, KEY_F2, KEY_RIGHT, KEY_F2,  // OS Shell, Exit
                    KEY_LEFT, KEY_LEFT, KEY_F2,            // back on Config, closed
                    KEY_ESC});
    define_main_menu(TAG_INFORMATION);
    EXPECT_EQ(wmenuget(), -1);
    EXPECT_EQ(werrno(), W_ESCPRESS);
    EXPECT_EQ(backend().overruns(), 0);
    const std::vector<std::pair<int, int>> expected = {
        {1, 0},  {2, 0},   {3, 0},   {5, 4},   {6, 4},   {7, 4},   {8, 4},   {9, 4},
        {10, 4}, {11, 14}, {12, 15}, {13, 3},  {14, 14}, {15, 15}, {16, 3},  {18, 8},
        {19, 9}, {20, 32}, {21, 6},  {22, 13}, {23, 0},  {24, 11}, {25, 12}, {17, 7},
    };
    ASSERT_EQ(snapshots().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(snapshots()[i].tag, expected[i].first) << "snapshot " << i;
        EXPECT_EQ(snapshots()[i].help, expected[i].second) << "snapshot " << i;
    }
    // Right out of the Config pull-down only moves the bar: nothing is open.
    EXPECT_EQ(snapshots()[21].rows[11].substr(24, 20), std::string(20, ' ')) << "no pull-down";
}

TEST_F(MainMenuTest, BarWindowTitleItemsAndDescriptions) {
    backend().keys({KEY_F2, KEY_RIGHT, KEY_RIGHT, KEY_F2, KEY_RIGHT, KEY_F2, KEY_ESC});
    define_main_menu(TAG_INFORMATION);
    wmenuget();
    ASSERT_EQ(snapshots().size(), 3u);
    const Snapshot& s = snapshots()[0];
    const std::string title = "[ Select Processing Option ]";
    EXPECT_EQ(s.rows[7].substr(3 + (74 - 28) / 2, 28), title);
    EXPECT_EQ(s.rows[7][3], '\xDA');
    EXPECT_EQ(s.rows[10].substr(3, 74), box_bottom(74));
    EXPECT_EQ(s.rows[8].substr(4, 72),
              " Information  Print  Config  OS Shell  Exit " + std::string(28, ' '));
    EXPECT_EQ(s.rows[9].substr(4, 72), " Product Overview" + std::string(55, ' '));
    EXPECT_EQ(attr_at(s, 9, 4), bar_attr());
    EXPECT_EQ(attr_at(s, 8, 4), bar_attr()) << "selection bar on Information";
    EXPECT_EQ(attr_at(s, 8, 18), hot_attr()) << "hot letter P of Print";
    EXPECT_EQ(attr_at(s, 8, 19), menu_attr());
    EXPECT_EQ(attr_at(s, 11, 5), 7) << "shadow under the bar window";
    // Each description clears what the one before left on the row.
    const std::string config = " Revise Configuration Parameters (Colors, Printer, Directories)";
    EXPECT_EQ(snapshots()[1].rows[9].substr(4, 72), config + std::string(72 - config.size(), ' '));
    const std::string shell = " Execute DOS commands  (this requires file COMMAND.COM)";
    EXPECT_EQ(snapshots()[2].rows[9].substr(4, 72), shell + std::string(72 - shell.size(), ' '));
}

// The pull-downs: each box where it belongs, its item texts one column
// into the interior, the hot letters at their first case-sensitive place.
TEST_F(MainMenuTest, PullDownBoxesAndTexts) {
    backend().keys({KEY_DOWN, KEY_F2, KEY_ESC,                                 // Information
                    KEY_RIGHT, KEY_DOWN, KEY_F2, char_key('w'), KEY_F2,        // Print, NeW
                    KEY_ESC, KEY_ESC, KEY_RIGHT, KEY_DOWN, KEY_F2, KEY_ESC});  // Config
    define_main_menu(TAG_INFORMATION);
    EXPECT_EQ(wmenuget(), TAG_CONFIG) << "Esc in the Config pull-down returns";
    ASSERT_EQ(snapshots().size(), 4u);
    struct Box {
        const Snapshot& s;
        int srow, scol, erow, ecol;
        std::vector<std::string> items;
    };
    const Box boxes[] = {
        {snapshots()[0], 10, 3, 13, 23, {"Product Overview ", "Exit [Esc]       "}},
        {snapshots()[1],
         10,
         16,
         18,
         45,
         {"NewsMaster(tm) Library(s) ", "PrintMaster(tm) Library(s)", "Print Shop(tm) Library(s) ",
          "NeW Print Shop(tm)        ", "Form Feed                 ", "Line Feed                 ",
          "Exit [Esc]                "}},
        {snapshots()[2],
         13,
         38,
         19,
         66,
         {"Original Style Library(s)", "New Style Library(s)     ", "Form Feed                ",
          "Line Feed                ", "Exit [Esc]               "}},
        {snapshots()[3],
         10,
         23,
         17,
         48,
         {"Color selection   ", "Printer selection ", "Printer Port selection",
          "Directories       ", "Save configuration", "Exit [Esc]        "}},
    };
    for (const Box& b : boxes) {
        const int width = b.ecol - b.scol + 1;
        EXPECT_EQ(b.s.rows[b.srow].substr(b.scol, width), box_top(width)) << b.items[0];
        EXPECT_EQ(b.s.rows[b.erow].substr(b.scol, width), box_bottom(width)) << b.items[0];
        ASSERT_EQ(b.erow - b.srow - 1, static_cast<int>(b.items.size()));
        for (size_t i = 0; i < b.items.size(); ++i) {
            const int row = b.srow + 1 + static_cast<int>(i);
            EXPECT_EQ(b.s.rows[row].substr(b.scol + 2, b.items[i].size()), b.items[i]);
            // The first item carries the bar across the whole interior.
            const int expected = i == 0 ? bar_attr() : menu_attr();
            EXPECT_EQ(attr_at(b.s, row, b.ecol - 1), expected) << b.items[i];
        }
        EXPECT_EQ(attr_at(b.s, b.erow + 1, b.scol + 2), 7) << "shadow of " << b.items[0];
    }
    // Hot letters drawn where they first occur in their case.
    const Snapshot& print = snapshots()[1];
    EXPECT_EQ(attr_at(print, 14, 18 + 2), hot_attr()) << "the W of NeW";
    EXPECT_EQ(attr_at(print, 14, 18), menu_attr());
    const Snapshot& config = snapshots()[3];
    EXPECT_EQ(attr_at(config, 13, 25 + 9), hot_attr()) << "the o of Port";
    EXPECT_EQ(attr_at(config, 13, 25), menu_attr()) << "not the P of Printer";
}

// Runs the menu loop over the frame in a child with the given keys, which
// must end in the program's quit; the child writes its snapshots to
// standard error.
void run_main_menu_session(RecordingBackend& backend, std::initializer_list<int> keys) {
    limit_child_time();
    setenv("COMSPEC", "/nonexistent/vexalo-test-shell", 1);  // never a real shell here
    setonkey(KEY_ALT_X, confirm_quit, 0);
    open_back_wind();
    open_stat_wind();
    define_help();
    backend.keys(keys);
    backend.keys({KEY_ALT_X, char_key('y')});
    main_menu();
    std::_Exit(99);  // the loop ended without the quit
}

TEST_F(MainMenuTest, WhatTheUserSeesAfterEachAction) {
    struct Case {
        const char* what;
        std::initializer_list<int> keys;
        const char* seen;  // the snapshots the child reports
    };
    const Case cases[] = {
        {"Esc on the bar, N: the bar on Information",
         {KEY_RIGHT, KEY_RIGHT, KEY_ESC, char_key('n'), KEY_F2},
         "^\\[tag 1 help 0\\]$"},
        {"Exit, N: the bar on Exit",
         {char_key('e'), char_key('n'), KEY_F2},
         "^\\[tag 25 help 12\\]$"},
        {"Esc in Config: bar on Config, closed",
         {char_key('c'), KEY_DOWN, KEY_ESC, KEY_F2, KEY_DOWN, KEY_F2},
         "^\\[tag 17 help 7\\]\\[tag 18 help 8\\]$"},
        {"Exit [Esc] in Config rebuilds on Config, first item again",
         {char_key('c'), KEY_END, KEY_ENTER, KEY_F2, KEY_ENTER, KEY_F2},
         "^\\[tag 17 help 7\\]\\[tag 18 help 8\\]$"},
        {"E in Print closes the pull-down only",
         {char_key('p'), char_key('e'), KEY_F2},
         "^\\[tag 4 help 4\\]$"},
        {"Print pull-down reopens where it was",
         {char_key('p'), KEY_DOWN, KEY_DOWN, KEY_ESC, KEY_DOWN, KEY_F2},
         "^\\[tag 7 help 4\\]$"},
        {"Esc in NeW Print Shop: back on its item",
         {char_key('p'), char_key('w'), KEY_ESC, KEY_F2},
         "^\\[tag 8 help 4\\]$"},
        {"Right in Print opens Config, Right again only moves to OS Shell",
         {char_key('p'), KEY_RIGHT, KEY_F2, KEY_RIGHT, KEY_F2},
         "^\\[tag 18 help 8\\]\\[tag 24 help 11\\]$"},
        {"o in Config chooses the port, the pull-down stays",
         {char_key('c'), char_key('o'), KEY_ESC, KEY_F2},
         "^\\[tag 20 help 32\\]$"},
        {"O on the bar chooses OS Shell, the bar stays",
         {char_key('o'), KEY_ENTER, KEY_F2},  // Enter leaves the shell's error window
         "^\\[tag 24 help 11\\]$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(run_main_menu_session(backend(), c.keys), ::testing::ExitedWithCode(0), c.seen)
            << c.what;
    }
}

TEST_F(MainMenuTest, SaveConfigurationWritesTheFileAndStays) {
    EXPECT_EXIT(run_main_menu_session(backend(), {char_key('c'), char_key('s'), KEY_F2}),
                ::testing::ExitedWithCode(0), "^\\[tag 22 help 13\\]$");
    EXPECT_EQ(std::filesystem::file_size("VEXALO.CFG"), 829u);
}

// After the colour dialogue the frame comes back in the new colours with
// the Config pull-down open again on its first item. F3 stands in for the
// dialogue: it changes the colours and sets resetcolors as the dialogue does.
TEST_F(MainMenuTest, ColourChangeRedrawsTheFrameAndReopensConfig) {
    setonkey(
        KEY_F3,
        [] {
            vexalo_cfg.logo_color = {0x00, 14, 15};
            vexalo_cfg.help_color = {0x30, 0, 15};
            resetcolors = 1;
        },
        0);
    EXPECT_EXIT(
        {
            setonkey(
                KEY_F4,
                [] {
                    const bool frame = screen_cell(0, 0).attr == 0x0E && help_def.winattr == 0x30 &&
                                       whelp_stack_category() == 7 && wmenutag() == TAG_COLORS &&
                                       wcount() == 4;
                    std::fprintf(stderr, frame ? "[redrawn]" : "[old frame]");
                },
                0);
            run_main_menu_session(backend(), {char_key('c'), KEY_DOWN, KEY_F3, KEY_ESC, KEY_F4});
        },
        ::testing::ExitedWithCode(0), "^\\[redrawn\\]$");
}

TEST_F(MainMenuTest, MovingOntoAConfigItemClearsResetcolors) {
    setonkey(
        KEY_F3, [] { resetcolors = 1; }, 0);
    EXPECT_EXIT(
        {
            setonkey(
                KEY_F4, [] { std::fprintf(stderr, "[reset %d]", resetcolors); }, 0);
            run_main_menu_session(backend(), {char_key('c'), KEY_F3, KEY_F4, KEY_DOWN, KEY_F4});
        },
        ::testing::ExitedWithCode(0), "^\\[reset 1\\]\\[reset 0\\]$");
}

TEST_F(MainMenuTest, FrameTextsAndColours) {
    open_back_wind();
    open_stat_wind();
    const int status = normal_attr(vexalo_cfg.status_color);
    const std::string line = screen_text(24);
    EXPECT_EQ(line.substr(1, 9), "[F1]=Help");
    EXPECT_EQ(line.substr(20, 40), "Vexalo Version 2.7 by TULMA Technologies");
    EXPECT_EQ(line.substr(67, 12), "[Alt-X]=Quit");
    for (int col : {0, 10, 19, 60, 66, 79}) EXPECT_EQ(line[col], '\xB0') << col;
    EXPECT_EQ(screen_cell(24, 40).attr, status);
    EXPECT_EQ(screen_cell(24, 0).attr, status);
    EXPECT_EQ(fillch(), ' ') << "the fill character is put back";
    // The background: blanks in the logo colour wherever nothing is drawn.
    EXPECT_EQ(screen_cell(0, 0),
              (Cell{' ', static_cast<uint8_t>(normal_attr(vexalo_cfg.logo_color))}));
    EXPECT_EQ(wcount(), 2);
}

}  // namespace
