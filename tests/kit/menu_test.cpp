// Menus on a tree shaped like the program's main menu: a bar, pull-downs, a
// nested pull-down and a pull-down marked to return, driven by scripted keys.
// A probe hot key (F9) records, from inside the running menu, where the bar
// is, how many windows are open and which help category F1 would show.
#include "kit/menu.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

constexpr int KEY_PROBE = KEY_F9;
constexpr int TEXT = 0x17, HOT = 0x1E, NOSEL = 0x18, BAR = 0x71, DESC = 0x70, BACK = 0x07;

// Tags in definition order, as the program numbers its items.
enum Tag {
    INFO = 1,
    OVERVIEW,
    INFO_EXIT,
    PRINT,
    NEWSMAST,
    PRINTMAST,
    PRINTSHOP,
    NEWPS,
    PS_ORIG,
    PS_NEW,
    PS_FF,
    PS_LF,
    PS_EXIT,
    FORMFEED,
    LINEFEED,
    PRINT_EXIT,
    CONFIG,
    COLORS,
    PRINTER,
    PORT,
    DIRS,
    SAVE,
    CONFIG_EXIT,
    SHELL,
    EXIT
};

struct Probe {
    int tag, windows, shown, stack_top;
    bool pointer;
};

std::vector<Probe> probes;
std::map<int, int> actions;  // tag -> times run
int resetcolors = 0;
int opened_bar = 0, opened_pulldowns = 0;
WINDOW_HANDLE background = 0;

int menu_windows() {
    return wcount() - 1;
}  // above the background

// What F1 shows: the current category, else the nearest one on the stack.
int shown_category() {
    int current = current_help_category();
    return current != 0 ? current : whelp_stack_category();
}

void probe() {
    probes.push_back(
        {wmenutag(), menu_windows(), shown_category(), help_def.stack_top, mscursor_shown()});
}
void act() {
    ++actions[wmenutag()];
}
void colors() {
    act();
    resetcolors = 1;
}
void resetcolorsoff() {
    resetcolors = 0;
}
// Like the program's open functions, they give each menu window a shadow.
void pre_bar() {
    ++opened_bar;
    wshadow(0x07);
}
void pre_pulldown() {
    ++opened_pulldowns;
    wshadow(0x07);
}

struct Item {
    int row, col;
    const char* text;
    char hot;
    int tag, flags, help;
    MenuFunc action;
};

void items(std::initializer_list<Item> list, MenuFunc arrive = nullptr) {
    for (const Item& i : list) {
        wmenuitem(i.row, i.col, i.text, i.hot, i.tag, i.flags, i.action, 0, i.help);
        if (arrive) wmenuiba(arrive, nullptr);
    }
}

// Pull-down bars span the interior; the bar width is given per menu.
void end_pulldown(int first, int width) {
    wmenuend(first, MT_VERTICAL | MT_REMEMBER, width, 1, TEXT, HOT, NOSEL, BAR);
}

void define_tree(int start) {
    wmenubeg(7, 3, 10, 76, BOX_SINGLE, TEXT, TEXT, pre_bar);
    wmenuitem(0, 0, " Information ", 'I', INFO, 0, nullptr, 0, 0);
    wmenuitxt(1, 0, DESC, " Product Overview");
    wmenubeg(10, 3, 13, 23, BOX_SINGLE, TEXT, TEXT, pre_pulldown);
    items({{0, 0, "Product Overview ", 'O', OVERVIEW, 0, 0, act},
           {1, 0, "Exit [Esc]       ", 'E', INFO_EXIT, 0, 0, nullptr}});
    end_pulldown(OVERVIEW, 19);
    wmenuitem(0, 13, " Print ", 'P', PRINT, 0, nullptr, 0, 4);
    wmenuitxt(1, 0, DESC, " Print Catalog of Graphics");
    wmenubeg(10, 16, 18, 45, BOX_SINGLE, TEXT, TEXT, pre_pulldown);
    items({{0, 0, "NewsMaster(tm) Library(s) ", 'N', NEWSMAST, 0, 4, act},
           {1, 0, "PrintMaster(tm) Library(s)", 'P', PRINTMAST, 0, 4, act},
           {2, 0, "Print Shop(tm) Library(s) ", 'S', PRINTSHOP, 0, 4, act},
           {3, 0, "NeW Print Shop(tm)        ", 'W', NEWPS, 0, 4, nullptr}});
    wmenubeg(13, 38, 19, 66, BOX_SINGLE, TEXT, TEXT, pre_pulldown);
    items({{0, 0, "Original Style Library(s)", 'O', PS_ORIG, 0, 4, act},
           {1, 0, "New Style Library(s)     ", 'N', PS_NEW, 0, 4, act},
           {2, 0, "Form Feed                ", 'F', PS_FF, 0, 14, act},
           {3, 0, "Line Feed                ", 'L', PS_LF, 0, 15, act},
           {4, 0, "Exit [Esc]               ", 'E', PS_EXIT, 0, 3, nullptr}});
    end_pulldown(PS_ORIG, 27);
    items({{4, 0, "Form Feed                 ", 'F', FORMFEED, 0, 14, act},
           {5, 0, "Line Feed                 ", 'L', LINEFEED, 0, 15, act},
           {6, 0, "Exit [Esc]                ", 'E', PRINT_EXIT, 0, 3, nullptr}});
    end_pulldown(NEWSMAST, 28);
    wmenuitem(0, 20, " Config ", 'C', CONFIG, MI_RETURN, nullptr, 0, 7);
    wmenuitxt(1, 0, DESC, " Revise Configuration Parameters (Colors, Printer, Directories)");
    wmenubeg(10, 23, 17, 48, BOX_SINGLE, TEXT, TEXT, pre_pulldown);
    items({{0, 0, "Color selection   ", 'C', COLORS, MI_CLOSE, 8, colors},
           {1, 0, "Printer selection ", 'P', PRINTER, 0, 9, act},
           {2, 0, "Printer Port selection", 'o', PORT, 0, 32, act},
           {3, 0, "Directories       ", 'D', DIRS, 0, 6, act},
           {4, 0, "Save configuration", 'S', SAVE, 0, 13, act},
           {5, 0, "Exit [Esc]        ", 'E', CONFIG_EXIT, 0, 0, nullptr}},
          resetcolorsoff);
    end_pulldown(COLORS, 24);
    wmenuitem(0, 28, " OS Shell ", 'O', SHELL, 0, act, 0, 11);
    wmenuitxt(1, 0, DESC, " Execute DOS commands  (this requires file COMMAND.COM)");
    wmenuitem(0, 38, " Exit ", 'E', EXIT, 0, act, 0, 12);
    wmenuitxt(1, 0, DESC, " Exit Vexalo, Return to DOS");
    wmenuend(start, MT_HORIZONTAL, 0, 0, TEXT, HOT, NOSEL, BAR);
}

// The program's menu loop, reduced to what the kit is asked to do: every
// cycle defines the tree afresh; Config coming back after a colour change
// reopens its pull-down with a queued Down.
std::vector<int> run_cycles() {
    std::vector<int> results;
    int start = INFO;
    whelpushc(1);
    while (results.size() < 12) {
        define_tree(start);
        int r = wmenuget();
        results.push_back(r);
        if (r == -1) break;
        if (r == CONFIG && resetcolors) {
            kbput(KEY_DOWN);
            resetcolors = 0;
        }
        start = r == CONFIG || r == SHELL || r == EXIT ? r : INFO;
    }
    whelpopc();
    return results;
}

void no_help() {}

class MenuTree : public ::testing::Test {
  protected:
    void SetUp() override {
        probes.clear();
        actions.clear();
        resetcolors = opened_bar = opened_pulldowns = 0;
        background = wopen(0, 0, 23, 79, BOX_NONE, BACK, BACK);
        for (int r = 0; r < 24; ++r)
            wprints(r, 0, BACK, std::string(80, static_cast<char>('a' + r % 26)).c_str());
        whelpdef("vexalo.hlp", KEY_F1, 0x1F, 0x1F, 0x1E, 0x70, nullptr, no_help);
        setonkey(KEY_PROBE, probe, 0);
    }
    HeadlessBackend& keys() { return kit.backend(); }
    HeadlessKit kit;
};

struct Scenario {
    const char* what;
    std::vector<int> keys;   // then the probe
    int tag, windows;        // where the bar is, menu windows open
    std::map<int, int> ran;  // actions run
    int returns;             // wmenuget results before the final Esc on the bar
};

int letter(char c) {
    return char_key(c);
}

// "What the user sees after each action", in the kit's terms.
TEST_F(MenuTree, WhatTheUserSeesAfterEachAction) {
    const std::vector<Scenario> scenarios = {
        {"Product Overview", {KEY_ENTER, KEY_ENTER}, OVERVIEW, 2, {{OVERVIEW, 1}}, 0},
        {"a library print",
         {letter('p'), KEY_DOWN, KEY_DOWN, KEY_ENTER},
         PRINTSHOP,
         2,
         {{PRINTSHOP, 1}},
         0},
        {"Form Feed in NeW", {letter('p'), letter('w'), letter('f')}, PS_FF, 3, {{PS_FF, 1}}, 0},
        {"Printer Port selection", {letter('c'), letter('o')}, PORT, 2, {{PORT, 1}}, 1},
        {"Save configuration twice",
         {letter('c'), KEY_END, KEY_UP, KEY_ENTER, KEY_ENTER},
         SAVE,
         2,
         {{SAVE, 2}},
         1},
        {"Color selection", {letter('c'), KEY_ENTER}, COLORS, 2, {{COLORS, 1}}, 2},
        {"Exit [Esc] in Config", {letter('c'), letter('e')}, CONFIG, 1, {}, 1},
        {"Esc in Config", {letter('c'), KEY_DOWN, KEY_ESC}, CONFIG, 1, {}, 1},
        {"Exit [Esc] in Information", {KEY_DOWN, KEY_DOWN, KEY_ENTER}, INFO, 1, {}, 0},
        {"Esc in Print", {letter('p'), KEY_ESC}, PRINT, 1, {}, 0},
        {"Exit [Esc] in Print (E is not the program's exit)",
         {letter('p'), letter('e')},
         PRINT,
         1,
         {},
         0},
        {"Exit [Esc] in NeW", {letter('p'), letter('w'), letter('e')}, NEWPS, 2, {}, 0},
        {"Esc in NeW", {letter('p'), letter('w'), KEY_ESC}, NEWPS, 2, {}, 0},
        {"OS Shell (O on the bar)", {letter('O')}, SHELL, 1, {{SHELL, 1}}, 0},
        {"Exit on the bar", {KEY_END, KEY_ENTER}, EXIT, 1, {{EXIT, 1}}, 0},
        {"Right in Print opens Config", {letter('p'), KEY_RIGHT}, COLORS, 2, {}, 1},
        {"Right out of Config only moves to OS Shell",
         {letter('p'), KEY_RIGHT, KEY_RIGHT},
         SHELL,
         1,
         {},
         0},
        {"Left in NeW returns to Print", {letter('p'), letter('w'), KEY_LEFT}, NEWPS, 2, {}, 0},
        {"Left from Information wraps to Exit", {KEY_ENTER, KEY_LEFT}, EXIT, 1, {}, 0},
        {"Print reopens on its last item",
         {letter('p'), KEY_UP, KEY_ESC, KEY_ENTER},
         PRINT_EXIT,
         2,
         {},
         0},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        kit_reset();
        SetUp();
        for (int k : s.keys) keys().key(k);
        keys().key(KEY_PROBE);
        std::vector<int> results = run_cycles();
        ASSERT_FALSE(probes.empty());
        EXPECT_EQ(probes[0].tag, s.tag);
        EXPECT_EQ(probes[0].windows, s.windows);
        EXPECT_EQ(actions, s.ran);
        EXPECT_EQ(static_cast<int>(results.size()) - 1, s.returns);
        EXPECT_EQ(results.back(), -1);
    }
}

TEST_F(MenuTree, EscOnTheBarEndsWithEscapeCode) {
    keys().keys({KEY_RIGHT, KEY_ESC});
    define_tree(INFO);
    EXPECT_EQ(wmenuget(), -1);
    EXPECT_EQ(werrno(), W_ESCPRESS);
    EXPECT_EQ(keys().overruns(), 0);
}

TEST_F(MenuTree, EveryMenuWindowGivesBackWhatWasUnderIt) {
    std::vector<Cell> before;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) before.push_back(screen_cell(r, c));
    static std::vector<std::vector<Cell>> seen;
    seen.clear();
    setonkey(
        KEY_PROBE,
        [] {
            std::vector<Cell> now;
            for (int r = 0; r < SCREEN_ROWS; ++r)
                for (int c = 0; c < SCREEN_COLS; ++c) now.push_back(screen_cell(r, c));
            seen.push_back(now);
        },
        0);
    // Print open, bar on NeW; open NeW and close it; the same again by Left.
    keys().keys({letter('p'), KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_PROBE, KEY_ENTER, KEY_ESC,
                 KEY_PROBE, letter('w'), KEY_LEFT, KEY_PROBE, KEY_RIGHT, KEY_LEFT, KEY_LEFT,
                 KEY_ESC, KEY_ESC});
    define_tree(INFO);
    EXPECT_EQ(wmenuget(), -1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    std::vector<Cell> after;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) after.push_back(screen_cell(r, c));
    EXPECT_EQ(after, before);
    EXPECT_EQ(wcount(), 1);
    EXPECT_EQ(opened_bar, 1);
    EXPECT_EQ(opened_pulldowns, 6);  // Print, NeW twice, Config, Print again, Information
}

// Screen cell of an interior position of a window whose box starts at
// (srow, scol).
Cell cell_in(int srow, int scol, int row, int col) {
    return screen_cell(srow + 1 + row, scol + 1 + col);
}

TEST_F(MenuTree, HotLettersDrawnAtTheirFirstExactOccurrence) {
    static std::vector<std::string> rows;
    static std::vector<std::vector<uint8_t>> attrs;
    rows.clear();
    attrs.clear();
    setonkey(
        KEY_PROBE,
        [] {
            // Row 3 of the Print pull-down and row 2 of the Config pull-down.
            std::vector<uint8_t> a;
            for (int c = 0; c < 26; ++c) a.push_back(cell_in(10, 16, 3, 1 + c).attr);
            attrs.push_back(a);
            a.clear();
            for (int c = 0; c < 22; ++c) a.push_back(cell_in(10, 23, 2, 1 + c).attr);
            attrs.push_back(a);
        },
        0);
    keys().keys({letter('p'), KEY_RIGHT, KEY_PROBE});
    define_tree(INFO);
    wmenuget();
    ASSERT_EQ(attrs.size(), 2u);
    // The Print pull-down was closed when the probe ran; Config is open.
    const std::vector<uint8_t>& port = attrs[1];
    for (int c = 0; c < 22; ++c)
        EXPECT_EQ(port[c], c == 9 ? HOT : TEXT) << c;  // "Printer Port": the o of Port

    attrs.clear();
    keys().keys({letter('p'), KEY_PROBE});
    define_tree(INFO);
    wmenuget();
    ASSERT_EQ(attrs.size(), 2u);
    for (int c = 0; c < 26; ++c)
        EXPECT_EQ(attrs[0][c], c == 2 ? HOT : TEXT) << c;  // "NeW": the capital W
}

TEST_F(MenuTree, TheBarAndItsDescription) {
    static std::vector<std::string> desc;
    static std::vector<uint8_t> bar_attrs;
    desc.clear();
    bar_attrs.clear();
    setonkey(
        KEY_PROBE,
        [] {
            desc.push_back(screen_text(9, 4, 72));
            bar_attrs.push_back(screen_cell(8, 4 + 13).attr);
        },
        0);
    // The long Config description, then the shorter OS Shell one.
    keys().keys({KEY_RIGHT, KEY_RIGHT, KEY_PROBE, KEY_RIGHT, KEY_PROBE, KEY_HOME, KEY_RIGHT,
                 KEY_PROBE, KEY_ESC});
    define_tree(INFO);
    wmenuget();
    ASSERT_EQ(desc.size(), 3u);
    auto padded = [](std::string s) {
        s.resize(72, ' ');
        return s;
    };
    EXPECT_EQ(desc[0], padded(" Revise Configuration Parameters (Colors, Printer, Directories)"));
    EXPECT_EQ(desc[1], padded(" Execute DOS commands  (this requires file COMMAND.COM)"));
    EXPECT_EQ(desc[2], padded(" Print Catalog of Graphics"));
    EXPECT_EQ(bar_attrs[0], TEXT);
    EXPECT_EQ(bar_attrs[2], BAR);
}

// F1 as the program's help would choose, recorded by the probe key.
TEST_F(MenuTree, HelpCategoriesFollowTheBarAndThePullDowns) {
    struct Case {
        const char* where;
        std::vector<int> keys;
        int shown, stack_top;
    };
    const std::vector<Case> cases = {
        {"Information on the bar", {}, 1, 0},
        {"Print on the bar", {KEY_RIGHT}, 4, 0},
        {"Exit [Esc] under Config", {letter('c'), KEY_END}, 7, 1},
        {"Exit [Esc] under Information", {KEY_ENTER, KEY_DOWN}, 1, 1},
        {"Color selection", {letter('c')}, 8, 1},
        {"Exit [Esc] of NeW", {letter('p'), letter('w'), KEY_END}, 3, 2},
        {"back on the bar after Print closed", {letter('p'), KEY_ESC}, 4, 0},
        {"OS Shell after leaving Config by Right", {letter('c'), KEY_RIGHT}, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        kit_reset();
        SetUp();
        for (int k : c.keys) keys().key(k);
        keys().key(KEY_PROBE);
        run_cycles();
        ASSERT_EQ(probes.size(), 1u);
        EXPECT_EQ(probes[0].shown, c.shown);
        EXPECT_EQ(probes[0].stack_top, c.stack_top);
        EXPECT_EQ(help_def.stack_top, -1);  // the menu loop's own entry popped at the end
    }
}

TEST_F(MenuTree, ClicksMoveTheBarAndChoose) {
    mssupport(MS_KEYS | MS_CURS);
    keys().set_mouse(true);
    // " Print " on the bar (screen row 8, column 4 + 13), then "Line Feed"
    // (Print pull-down interior row 5, screen row 16), then " Config ".
    keys().click(8, 4 + 15);
    keys().click(11 + 5, 17 + 3);
    keys().key(KEY_PROBE);
    keys().click(8, 4 + 22);
    keys().key(KEY_PROBE);
    keys().click(8, 4 + 22, 3);  // the right button is Esc: Config returns
    define_tree(INFO);
    EXPECT_EQ(wmenuget(), CONFIG);
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(actions[LINEFEED], 1);
    EXPECT_EQ(probes[0].tag, LINEFEED);
    EXPECT_EQ(probes[1].tag, COLORS);
    EXPECT_EQ(probes[1].windows, 2);
    EXPECT_TRUE(probes[1].pointer);  // shown while the menu waits
    EXPECT_FALSE(mscursor_shown());
}

// A hot key may run a tree of its own while another runs (the help window's
// references do); the interrupted menu carries on where it was.
TEST_F(MenuTree, TreesNestInsideHotKeys) {
    static int inner = 0;
    setonkey(
        KEY_F2,
        [] {
            wmenubeg(2, 2, 5, 20, BOX_SINGLE, TEXT, TEXT, nullptr);
            wmenuitem(0, 0, "one", 'o', 101, 0, nullptr, 0, 0);
            wmenuitem(1, 0, "two", 't', 102, 0, nullptr, 0, 0);
            wmenuend(101, MT_VERTICAL, 0, 0, TEXT, HOT, NOSEL, BAR);
            inner = wmenuget();
        },
        0);
    keys().keys({letter('p'), KEY_DOWN, KEY_F2, letter('t'), KEY_PROBE});
    define_tree(INFO);
    wmenuget();
    EXPECT_EQ(inner, 102);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].tag, PRINTMAST);
    EXPECT_EQ(probes[0].windows, 2);
}

TEST(MenuErrors, DefinitionAndRunFailuresGiveTheirCodes) {
    HeadlessKit kit;
    EXPECT_EQ(wmenuget(), -1);
    EXPECT_EQ(werrno(), W_NOMNUDEF);
    EXPECT_EQ(wmenuitem(0, 0, "x", 'x', 1, 0, nullptr, 0, 0), W_NOMNUBEG);
    EXPECT_EQ(wmenuend(1, MT_VERTICAL, 0, 0, 7, 7, 7, 7), W_NOMNUBEG);
    EXPECT_EQ(wmenubeg(3, 3, 30, 10, BOX_SINGLE, 7, 7, nullptr), W_INVCOORD);
    EXPECT_EQ(wmenubeg(3, 3, 8, 10, 9, 7, 7, nullptr), W_INVBTYPE);

    ASSERT_EQ(wmenubeg(3, 3, 8, 20, BOX_SINGLE, 7, 7, nullptr), W_NOERROR);
    EXPECT_EQ(wmenuend(1, MT_VERTICAL, 0, 0, 7, 7, 7, 7), W_NOITEMS);
    wmenuitem(0, 0, "x", 'x', 1, 0, nullptr, 0, 0);
    EXPECT_EQ(wmenuget(), -1);
    EXPECT_EQ(werrno(), W_NOMNUEND);
    wmenuend(1, MT_VERTICAL, 0, 0, 7, 7, 7, 7);
    kit.backend().key(KEY_ENTER);
    EXPECT_EQ(wmenuget(), 1);  // an item without action closes the top menu with its tag
    EXPECT_EQ(werrno(), W_NOERROR);
    EXPECT_EQ(wmenuget(), -1);  // the tree is gone
    EXPECT_EQ(werrno(), W_NOMNUDEF);

    wmenubeg(3, 3, 8, 20, BOX_SINGLE, 7, 7, nullptr);
    wmenuitem(0, 0, "x", 'x', 1, MI_NOSELECT, nullptr, 0, 0);
    wmenuend(1, MT_VERTICAL, 0, 0, 7, 7, 7, 7);
    EXPECT_EQ(wmenuget(), -1);
    EXPECT_EQ(werrno(), W_NOSELECT);
    EXPECT_EQ(wcount(), 0);
}

// A one-line menu of the port dialogue's shape: bars of 8 columns with the
// text one column in, selection characters that choose at once.
TEST(MenuBar, FixedWidthBarsAndSelectionCharacters) {
    HeadlessKit kit;
    auto define = [] {
        wmenubeg(14, 3, 17, 76, BOX_SINGLE, TEXT, TEXT, nullptr);
        const char* texts[] = {" LPT1", " LPT2", " LPT3", "Cancel"};
        const int chars[] = {'1', '2', '3', 'C'}, tags[] = {0, 1, 2, 12};
        for (int i = 0; i < 4; ++i) {
            wmenuitem(0, i * 8, texts[i], chars[i], tags[i], 0, nullptr, 0, 32);
            wmenuitxt(1, 0, DESC, texts[i]);
        }
        wmenuend(1, MT_HORIZONTAL, 8, 1, TEXT, HOT, NOSEL, BAR);
    };
    static std::string bar;
    static uint8_t left = 0, right = 0;
    setonkey(
        KEY_PROBE,
        [] {
            bar = screen_text(15, 4 + 8, 8);
            left = screen_cell(15, 4 + 8).attr;
            right = screen_cell(15, 4 + 15).attr;
        },
        0);
    kit.backend().keys({KEY_PROBE, char_key('3')});
    define();
    EXPECT_EQ(wmenuget(), 2);
    EXPECT_EQ(bar, "  LPT2  ");
    EXPECT_EQ(left, BAR);
    EXPECT_EQ(right, BAR);
    EXPECT_EQ(current_help_category(), 32);

    kit.backend().keys({char_key('c')});
    define();
    EXPECT_EQ(wmenuget(), 12);
    kit.backend().keys({KEY_LEFT, KEY_ENTER});
    define();
    EXPECT_EQ(wmenuget(), 0);
}

// The free movement of a menu whose items lie anywhere in a window, drawn
// inside the active window like the help window's references.
TEST(MenuFree, MovementInAllFourDirections) {
    struct Pos {
        int row, col;
        const char* text;
    };
    // Reading order: A(0,0) B(0,30) C(2,10) D(2,40) E(5,28)
    const std::vector<Pos> layout = {
        {2, 10, "Cat"}, {0, 0, "Apple"}, {5, 28, "Egg"}, {0, 30, "Bee"}, {2, 40, "Dog"}};
    auto tag_of = [](char c) { return 12345 + (c - 'A'); };
    struct Case {
        char from;
        std::vector<int> keys;
        char to;
    };
    const std::vector<Case> cases = {
        {'A', {KEY_RIGHT}, 'B'},
        {'B', {KEY_RIGHT}, 'C'},
        {'E', {KEY_RIGHT}, 'A'},  // wraps to the first
        {'A', {KEY_LEFT}, 'E'},   // wraps to the last
        {'D', {KEY_LEFT}, 'C'},
        {'A', {KEY_DOWN}, 'C'},  // centre 2 is nearer 11 than 41
        {'B', {KEY_DOWN}, 'D'},  // centre 31: 41 nearer than 11
        {'C', {KEY_DOWN}, 'E'},
        {'E', {KEY_DOWN}, 'B'},  // wraps to the top row; centre 29 nearest 31
        {'C', {KEY_UP}, 'A'},
        {'A', {KEY_UP}, 'E'},  // wraps to the bottom row
        {'D', {KEY_UP}, 'B'},
        {'C', {KEY_HOME}, 'A'},
        {'A', {KEY_END}, 'E'},
        {'A', {char_key('d')}, 'D'},  // a typed character moves without choosing
        {'D', {char_key('a')}, 'A'},  // continuing from the top
        {'A', {char_key('z')}, 'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.from) + " to " + c.to);
        HeadlessKit kit;
        wopen(3, 8, 21, 71, BOX_SINGLE, TEXT, TEXT);
        wmenubegc();
        for (const Pos& p : layout)
            wmenuitem(p.row, p.col, p.text, p.text[0], tag_of(p.text[0]), 0, nullptr, 0, 0);
        wmenuend(tag_of(c.from), MT_FREE | MT_CHARMOVE, 0, 0, TEXT, TEXT, NOSEL, BAR);
        for (int k : c.keys) kit.backend().key(k);
        kit.backend().key(KEY_ENTER);
        EXPECT_EQ(wmenuget(), tag_of(c.to));
        EXPECT_EQ(kit.backend().overruns(), 0);
        EXPECT_EQ(wcount(), 1);  // the menu drew inside the window it was given
    }
}

}  // namespace
