/*
 * Feeds queued keys to the colour dialogue and checks the screens it drew, along with the colours
 * and flags it left behind. Keys are queued before get_colors is called, F2 among them takes a
 * snapshot, and the snapshots are read once the call has returned. Tests of one run go through the
 * fixture, while the tests with case tables build a new UiTest for each case. The configuration,
 * cfgchanged and resetcolors are globals, so a test sets or copies them before the run it judges.
 * The last test checks the colour names without the dialogue.
 */
#include "ui/colors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "ui/main_menu.h"
#include "ui_test_support.h"

namespace {

// Default colours: menu 0x1F (highlight 0x1E), bar 0x71, disabled 0x19.
constexpr int NORMAL = 0x1F, BAR = 0x71;
// The bar covers the name and one cell of its row, so these columns are enough to find it.
constexpr int NAME_COL = 4, CELL_COLS[3] = {28, 44, 60};  // screen columns of the cells
constexpr int FIRST_ROW = 9;                              // screen row of element 0

// F3 marks the sample window, so a later snapshot tells whether it was redrawn.
void mark_sample() {
    // The cell lies on the sample's second text row; drawing the sample again puts its own text
    // over the Z.
    screen_put(2, 40, Cell{'Z', 0x4E});
}
bool marked(const Snapshot& s) {
    return s.rows[2][40] == 'Z';
}

int attr_at(const Snapshot& s, int row, int col) {
    // The cast keeps attributes from 0x80 up positive where char is signed.
    return static_cast<unsigned char>(s.attrs[row][col]);
}

// The words of a packed triple, by value: 0 bg, 1 fg, 2 hilight.
uint16_t word(const window_color& c, int column) {
    // Returned by value, because a reference cannot be bound to a member of a packed struct.
    return column == 0 ? c.bg : column == 1 ? c.fg : c.hilight;
}
void set_word(window_color& c, int column, uint16_t value) {
    if (column == 0) {
        c.bg = value;
    } else if (column == 1) {
        c.fg = value;
    } else {
        c.hilight = value;
    }
}

class ColorsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        install_snapshot_key();
        setonkey(KEY_F3, mark_sample, 0);
        // Cleared here so that a 1 found after a run was set by that run.
        resetcolors = 0;
    }
    // Runs the dialogue on the keys; F2 in them takes snapshots.
    const std::vector<Snapshot>& run(std::initializer_list<int> keys) {
        // The list has to close the dialogue itself, so each caller ends it with Esc or F10.
        ui_.backend().keys(keys);
        get_colors();
        EXPECT_EQ(ui_.backend().overruns(), 0);
        return snapshots();
    }
    // The element row and column (0 bg, 1 fg, 2 hilight) under the bar.
    static std::pair<int, int> bar_position(const Snapshot& s) {
        // The row is looked for first, by its name cell, then the column within that row. A part
        // that is not found stays -1, and without a row no cell is read at all.
        int row = -1, column = -1;
        for (int e = 0; e < COLOR_ELEMENTS; ++e)
            if (attr_at(s, FIRST_ROW + e, NAME_COL) == BAR) row = e;
        for (int c = 0; c < 3 && row >= 0; ++c)
            if (attr_at(s, FIRST_ROW + row, CELL_COLS[c]) == BAR) column = c;
        return {row, column};
    }

    UiTest ui_;
};

TEST_F(ColorsTest, TableAndSampleAreLaidOutWithTheirTexts) {
    const Snapshot& s = run({KEY_F2, KEY_ESC})[0];
    EXPECT_EQ(s.rows[6].substr(13, 52), "[ Use Arrows To Pick Color, Space Bar To Change It ]");
    EXPECT_EQ(s.rows[7].substr(3, 71),
              "  Color Setting           Background      Foreground      Hilight"
              "      ");
    EXPECT_EQ(s.rows[FIRST_ROW].substr(4, 71),
              " Menu Window             Blue            White           Yellow        ");
    EXPECT_EQ(s.rows[FIRST_ROW + 12].substr(5, 21), "Vexalo Logo Window   ");
    EXPECT_EQ(s.rows[FIRST_ROW + 12].substr(29, 13), "Green        ");
    EXPECT_EQ(s.rows[22].substr(4, 16), " [F10]=Finished ");
    EXPECT_EQ(s.rows[22].substr(60, 14), " [Esc]=Cancel ");
    EXPECT_EQ(s.rows[0].substr(32, 15), "[ Sample Menu ]");
    EXPECT_EQ(s.rows[1].substr(3, 60),
              " Current selection  Available selection  Disabled selection ");
    EXPECT_EQ(s.rows[2].substr(3, 43), " Optional Description Of Current Selection ");
    EXPECT_EQ(attr_at(s, 1, 3), BAR);
    // The text starts in column 3 and its "A" is at offset 20, which gives column 23.
    EXPECT_EQ(attr_at(s, 1, 23), 0x1E);  // the "A" in the menu highlight
    EXPECT_EQ(attr_at(s, 1, 45), 0x19);  // the disabled selection
    EXPECT_EQ(attr_at(s, 6, 2), NORMAL);
    EXPECT_EQ(attr_at(s, 23, 4), 0x07);  // the table's shadow
    EXPECT_EQ(bar_position(s), std::make_pair(0, 0));
    EXPECT_EQ(attr_at(s, FIRST_ROW, CELL_COLS[1]), NORMAL);
}

// The table has 13 rows and 3 columns, and the bar wraps at each edge: Up from row 0 gives row 12,
// Left from column 0 gives column 2. Enter moves down as Down does, and keys without a meaning
// here leave the bar where it is.
TEST_F(ColorsTest, KeysMoveTheBarRoundTheTable) {
    struct Case {
        std::vector<int> keys;
        int row, column;
    } cases[] = {
        {{}, 0, 0},
        {{KEY_UP}, 12, 0},
        {{KEY_END, KEY_DOWN}, 0, 0},
        {{KEY_END, KEY_ENTER}, 0, 0},
        {{KEY_DOWN, KEY_ENTER}, 2, 0},
        {{KEY_END, KEY_UP}, 11, 0},
        {{KEY_END, KEY_HOME}, 0, 0},
        {{KEY_LEFT}, 0, 2},
        {{KEY_SHTAB}, 0, 2},
        {{KEY_RIGHT}, 0, 1},
        {{KEY_TAB, KEY_TAB, KEY_TAB}, 0, 0},
        {{KEY_TAB, KEY_TAB, KEY_LEFT, KEY_DOWN}, 1, 1},
        {{char_key('x'), KEY_PGDN}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // Each case starts with its own kit and snapshot key, since the check for exactly one
        // snapshot allows nothing left from the case before.
        UiTest fresh;
        install_snapshot_key();
        for (int k : c.keys) fresh.backend().key(k);
        fresh.backend().keys({KEY_F2, KEY_ESC});
        get_colors();
        ASSERT_EQ(snapshots().size(), 1u);
        EXPECT_EQ(bar_position(snapshots()[0]), std::make_pair(c.row, c.column));
        if (c.row != 0) {  // the row left behind is back in the normal attribute
            EXPECT_EQ(attr_at(snapshots()[0], FIRST_ROW, NAME_COL), NORMAL);
        }
    }
}

// Backgrounds step by 16 from 0 to 112, foregrounds and highlights by 1 from 0 to 15, and the last
// value goes back to 0. A value outside its cycle also becomes 0, such as background 5, which is
// no multiple of 16, or foreground 200.
TEST_F(ColorsTest, SpaceStepsBackgroundsAndForegroundsRoundTheirCycles) {
    struct Case {
        int column;  // 0 bg, 1 fg, 2 hilight
        uint16_t start, after;
    } cases[] = {
        {0, 0, 16},  {0, 96, 112}, {0, 112, 0}, {0, 128, 0}, {0, 5, 0},
        {1, 14, 15}, {1, 15, 0},   {1, 200, 0}, {2, 0, 1},   {2, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " from " << c.start);
        UiTest fresh;
        // A reference into the live configuration, so the check after F10 reads what the dialogue
        // stored there.
        window_color& status = vexalo_cfg.status_color;  // row 11
        set_word(status, c.column, c.start);
        // End goes to row 12 and Up from there to row 11; the Tabs that follow choose the column.
        fresh.backend().keys({KEY_END, KEY_UP});
        for (int i = 0; i < c.column; ++i) fresh.backend().key(KEY_TAB);
        fresh.backend().keys({KEY_SPACE, KEY_F10});
        get_colors();
        EXPECT_EQ(word(status, c.column), c.after);
    }
}

TEST_F(ColorsTest, SteppedValueIsShownAndOnlyTheSampleTakesTheNewColour) {
    const auto& s = run({KEY_SPACE, KEY_F2, KEY_ESC});
    ASSERT_EQ(s.size(), 1u);
    // menu_color's background steps from Blue (16) to Green (32).
    EXPECT_EQ(s[0].rows[FIRST_ROW].substr(28, 14), " Green        ");
    EXPECT_EQ(attr_at(s[0], FIRST_ROW, 28), BAR);
    // Only the background part changes: 0x1F becomes 0x2F here, and the highlight 0x1E becomes
    // 0x2E.
    EXPECT_EQ(attr_at(s[0], 0, 2), 0x2F);    // the sample's border
    EXPECT_EQ(attr_at(s[0], 1, 23), 0x2E);   // the sample's highlight
    EXPECT_EQ(attr_at(s[0], 6, 2), NORMAL);  // the dialogue keeps its colours
    EXPECT_EQ(attr_at(s[0], 8, 10), NORMAL);
}

// Neighbouring rows can share a sample, and moving between them leaves it alone: rows 0 to 2 show
// the menu, 9 and 10 the prompt. Going from row 2 to 3 or from 9 to 8 changes the sample and so
// redraws it. Space and an unknown key redraw it in place, while moving sideways does not.
TEST_F(ColorsTest, SampleIsRedrawnOnlyWhenTheRuleSaysSo) {
    struct Case {
        std::vector<int> keys;  // F3 marks the sample before the move
        bool redrawn;
        const char* title;  // "" when not checked
    } cases[] = {
        {{KEY_F3, KEY_DOWN, KEY_DOWN}, false, "[ Sample Menu ]"},
        {{KEY_DOWN, KEY_DOWN, KEY_F3, KEY_DOWN}, true, "[ Sample Data Entry Window ]"},
        {{KEY_F3, KEY_SPACE}, true, "[ Sample Menu ]"},
        {{KEY_F3, char_key('q')}, true, "[ Sample Menu ]"},
        {{KEY_F3, KEY_TAB}, false, ""},
        {{KEY_TAB, KEY_F3, KEY_SHTAB}, false, ""},
        {{KEY_UP, KEY_F3, KEY_UP}, true, "[ Sample Status Window ]"},
        {{KEY_UP, KEY_F3, KEY_SPACE}, true, "[ Sample Vexalo Logo Window ]"},
        {{KEY_END, KEY_UP, KEY_UP, KEY_F3, KEY_UP}, false, "[ Sample Prompt Window ]"},
        {{KEY_END, KEY_UP, KEY_UP, KEY_UP, KEY_F3, KEY_UP}, true, "[ Sample Help Window ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        UiTest fresh;
        install_snapshot_key();
        setonkey(KEY_F3, mark_sample, 0);
        for (int k : c.keys) fresh.backend().key(k);
        fresh.backend().keys({KEY_F2, KEY_ESC});
        get_colors();
        ASSERT_EQ(snapshots().size(), 1u);
        // The mark survives exactly when the sample was not drawn again.
        EXPECT_EQ(marked(snapshots()[0]), !c.redrawn);
        if (*c.title) {
            EXPECT_NE(snapshots()[0].rows[0].find(c.title), std::string::npos);
        }
    }
}

// The number of Downs is the row reached, as the bar starts on row 0; rows 3, 6 and 9 each show a
// different group's sample.
TEST_F(ColorsTest, GroupSamplesShowTheirTexts) {
    struct Case {
        int downs;
        const char* row1;
        const char* row2;
    } cases[] = {
        {3, " Data Field #1: Current Data   Data Field #2: Data         ",
         " Data Field #3: Data           Data Field #4: Data         "},
        {6, " Sample Help Text.", " See Also:  Related Topic  Another Topic  Help Index"},
        {9, " Do you want to answer this question? Y", " Press: Y for Yes or N for No."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        UiTest fresh;
        install_snapshot_key();
        for (int i = 0; i < c.downs; ++i) fresh.backend().key(KEY_DOWN);
        fresh.backend().keys({KEY_F2, KEY_ESC});
        get_colors();
        const Snapshot& s = snapshots()[0];
        EXPECT_EQ(s.rows[1].substr(3, strlen(c.row1)), c.row1);
        EXPECT_EQ(s.rows[2].substr(3, strlen(c.row2)), c.row2);
    }
    // The prompt's answer in the answer bar, its keys in the highlight.
    UiTest fresh;
    install_snapshot_key();
    for (int i = 0; i < 9; ++i) fresh.backend().key(KEY_DOWN);
    fresh.backend().keys({KEY_F2, KEY_ESC});
    get_colors();
    // The text starts in column 3 and the answer Y is at offset 38, hence column 41. On the next
    // row the key Y is at offset 8, column 11, and the blank after it is back in the normal
    // colour.
    EXPECT_EQ(attr_at(snapshots()[0], 1, 41), 0x71);
    EXPECT_EQ(attr_at(snapshots()[0], 2, 11), 0x1E);
    EXPECT_EQ(attr_at(snapshots()[0], 2, 12), 0x1F);
}

TEST_F(ColorsTest, OwnSampleIsCentredInTheElementsColours) {
    const Snapshot& s = run({KEY_END, KEY_F2, KEY_ESC})[0];
    EXPECT_NE(s.rows[0].find("[ Sample Vexalo Logo Window ]"), std::string::npos);
    // Both texts share a centre: 18 characters from column 30 and 14 from column 32 have their
    // middle at the same place.
    EXPECT_EQ(s.rows[1].substr(30, 18), "Sample Window Text");
    EXPECT_EQ(s.rows[2].substr(32, 14), "Hilighted Text");
    EXPECT_EQ(attr_at(s, 1, 30), 0x21);  // logo: bg 32 | fg 1
    EXPECT_EQ(attr_at(s, 2, 32), 0x20);  // logo highlight: bg 32 | 0
    EXPECT_EQ(attr_at(s, 0, 2), 0x21);
}

// Copies characters and attributes row by row, so comparing two copies finds a difference in
// either.
std::vector<Cell> whole_screen() {
    std::vector<Cell> cells;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) cells.push_back(screen_cell(r, c));
    return cells;
}

// Space changes three colours on two rows before Esc. The byte comparison covers the whole
// configuration, so a change to another setting would show as well. The screen must also come back
// as it was, with no window left open.
TEST_F(ColorsTest, EscapeAfterChangesKeepsTheConfigurationButAsksForARedraw) {
    config_rec before = vexalo_cfg;
    auto screen = whole_screen();
    run({KEY_SPACE, KEY_DOWN, KEY_SPACE, KEY_END, KEY_TAB, KEY_SPACE, KEY_ESC});
    EXPECT_EQ(std::memcmp(&before, &vexalo_cfg, sizeof before), 0);
    EXPECT_EQ(cfgchanged, 0);
    EXPECT_EQ(resetcolors, 1);
    EXPECT_EQ(wcount(), 0);
    EXPECT_TRUE(whole_screen() == screen);
}

TEST_F(ColorsTest, FinishStoresTheColoursAndMarksTheConfigurationChanged) {
    config_rec before = vexalo_cfg;
    run({KEY_F10});
    EXPECT_EQ(std::memcmp(&before, &vexalo_cfg, sizeof before), 0);  // no change, still marked
    EXPECT_EQ(cfgchanged, 1);
    EXPECT_EQ(resetcolors, 1);

    // Three distinct values, so that a colour the dialogue has no row for can be recognised
    // afterwards.
    vexalo_cfg.spare_color = {1, 2, 3};
    // The first run left this at 1; without the reset the last check would pass whatever the
    // second run did.
    cfgchanged = 0;
    run({KEY_SPACE, KEY_END, KEY_RIGHT, KEY_SPACE, KEY_F10});
    // The unary plus makes a temporary int, because EXPECT_EQ takes references and a packed member
    // cannot be bound to one. The first Space took this background from 16 to 32, the second took
    // the logo's foreground from 1 to 2.
    EXPECT_EQ(+vexalo_cfg.menu_color.bg, 32);
    EXPECT_EQ(+vexalo_cfg.logo_color.fg, 2);
    EXPECT_EQ(+vexalo_cfg.menu_bar_color.bg, +before.menu_bar_color.bg);
    EXPECT_EQ(+vexalo_cfg.spare_color.hilight, 3);  // never shown, never changed
    EXPECT_EQ(cfgchanged, 1);
}

// Foregrounds 0 to 15 and backgrounds in steps of 16 share their names, so 1 and 16 are both Blue.
// 128 is Blinking, while 17, 144 and -1 fit neither scale. The padding to 13, the length of "Light
// Magenta", lets a shorter name cover a longer one on the screen.
TEST(ColorNames, EveryValueHasAThirteenCharacterName) {
    struct Case {
        int value;
        const char* name;
    } cases[] = {
        {0, "Black        "},   {1, "Blue         "},  {16, "Blue         "},
        {112, "Light Grey   "}, {7, "Light Grey   "},  {8, "Dark Grey    "},
        {13, "Light Magenta"},  {15, "White        "}, {128, "Blinking     "},
        {17, "Unknown      "},  {-1, "Unknown      "}, {144, "Unknown      "},
    };
    for (const Case& c : cases) EXPECT_STREQ(name_colors(c.value), c.name) << c.value;
}

}  // namespace
