/*
 * Drives the help window through a headless screen and keyboard. A test queues its keys in advance
 * and then waits for one, and F1 opens help inside that wait. A snapshot key bound while help is
 * open copies the window's part of the screen into a shared list, which the test examines after
 * help has closed. The fixture writes a fresh help file and clears the list before each test, so
 * keys must be queued in the order that takes the snapshots the test expects.
 */
#include "help/help_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "config/config_rec.h"
#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "tests/help/help_fixture.h"
#include "tests/support/scratch_dir.h"
#include "ui/startup.h"

namespace {

namespace fs = std::filesystem;

// The indicator field is nine columns wide, so a four-letter label is preceded by five border
// characters, while PgUp/PgDn fills it.
const std::string kLine5 = "\xC4\xC4\xC4\xC4\xC4";  // five border lines

// What the help window showed each time the test's snapshot key was read.
struct Snapshot {
    // Index 0 is the top border at screen row 3 and index 18 the bottom border at row 21. Interior
    // row 0 is therefore screen row 4, and interior column 0 is screen column 9; the helpers below
    // add that one. The indicator starts at index 52, which is screen column 60.
    std::vector<std::string> rows;  // screen rows 3 to 21, columns 8 to 71
    std::vector<std::vector<int>> attrs;
    int below = 0, beside = 0;  // where the shadow falls: (22, 20) and (10, 72)
    int attr(int interior_row, int col) const { return attrs[1 + interior_row][1 + col]; }
    std::string text(int interior_row) const { return rows[1 + interior_row].substr(1, 62); }
    std::string indicator() const { return rows[18].substr(52, 9); }
    bool shows(const std::string& s) const {
        for (const auto& r : rows)
            if (r.find(s) != std::string::npos) return true;
        return false;
    }
};
// Global because the key functions take no arguments and so cannot be given the test object.
std::vector<Snapshot> snapshots;
int alt_x_calls = 0;

// Runs from inside the help window's own key wait, so it sees the screen with help still open. By
// the time the test's wait returns, the window is gone and the screen restored.
void take_snapshot() {
    Snapshot s;
    for (int row = 3; row <= 21; ++row) {
        s.rows.push_back(screen_text(row, 8, 64));
        s.attrs.emplace_back();
        for (int col = 8; col <= 71; ++col) s.attrs.back().push_back(screen_cell(row, col).attr);
    }
    s.below = screen_cell(22, 20).attr;
    s.beside = screen_cell(10, 72).attr;
    snapshots.push_back(s);
}
void count_alt_x() {
    ++alt_x_calls;
}

constexpr int SNAP = KEY_F5;

// The program's open function, with the snapshot key beside it.
void program_open() {
    pre_help();
    setonkey(SNAP, take_snapshot, 0);
}

// The help window's own open function, with the test's keys beside the
// quit key it stands in for.
void test_open() {
    // Counts presses so that a test can tell a key handled during help from one that getxch
    // returns after it.
    setonkey(KEY_ALT_X, count_alt_x, 0);
    setonkey(SNAP, take_snapshot, 0);
}

class HelpWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        snapshots.clear();
        alt_x_calls = 0;
        fs::create_directories(dir_ / "data");
        setenv("VEXALO_DATA_DIR", (dir_ / "data").c_str(), 1);
        fs::remove(dir_ / "VEXALO.HLP");
        // Category 4 has three pages, for a first, a middle and a last one. Category 6 has a
        // reference on its first page and two on its second, of which Nowhere names no category,
        // so that a failed choice can be tried.
        write_file(help_bytes({
            {1, "Main", "One page only.\n*E\n"},
            {4, "Printing", "Page one\n*P\nPage two\n*P\nPage three\n*E\n"},
            {6, "Refs", "Line zero\nSee ^Printing^ here.\n*P\nSecond ^Main^ and ^Nowhere^\n*E\n"},
        }));
        // The array is static, so the name is still valid when F1 is pressed after SetUp has
        // returned. It is in lower case while the file on disk is in upper case, so opening it
        // must bridge the difference. Of the attributes, 0x1E is for text, 0x17 for references and
        // 0x70 for the bar.
        static char name[] = "vexalo.hlp";
        whelpdef(name, KEY_F1, 0x1F, 0x1E, 0x17, 0x70, test_open, help_key_handler);
    }
    void TearDown() override { unsetenv("VEXALO_DATA_DIR"); }
    void write_file(const std::string& bytes) {
        std::ofstream(dir_ / "VEXALO.HLP", std::ios::binary) << bytes;
    }
    // Types the keys while a key wait runs, then a last key that the wait
    // must return: help consumed its own keys and queued none.
    void run(std::initializer_list<int> keys) {
        for (int k : keys) kit.backend().key(k);
        kit.backend().key(char_key('q'));
        // If the keys left help open, it would receive the q; if help passed one of them on, that
        // key would come back here instead.
        EXPECT_EQ(getxch(), char_key('q'));
        EXPECT_EQ(kit.backend().overruns(), 0);
        EXPECT_EQ(kit.backend().pending(), 0u);
    }

    HeadlessKit kit;
    // Must be declared before dir_, which is initialized from its path.
    const ScratchWorkFolder scratch_{"vexalo-help-window"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(HelpWindowTest, PageIndicatorsAndPaging) {
    whelpcat(1);
    run({KEY_F1, SNAP, KEY_PGDN, SNAP, KEY_ESC});
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].indicator(), kLine5 + "\xC4\xC4\xC4\xC4");
    EXPECT_EQ(snapshots[0].text(0).substr(0, 14), "One page only.");
    EXPECT_EQ(snapshots[1].rows, snapshots[0].rows);

    snapshots.clear();
    whelpcat(4);
    // The keys step off both ends: PgUp on the first page and PgDn on the third must leave the
    // page as it is, which the repeated rows in the table expect.
    run({KEY_F1, SNAP, KEY_PGUP, SNAP, KEY_PGDN, SNAP, KEY_PGDN, SNAP, KEY_PGDN, SNAP, KEY_PGUP,
         SNAP, KEY_ESC});
    struct Expect {
        const char* text;
        std::string indicator;
    } expect[] = {
        {"Page one", kLine5 + "PgDn"},   {"Page one", kLine5 + "PgDn"},  // PgUp on the first
        {"Page two", "PgUp/PgDn"},       {"Page three", kLine5 + "PgUp"},
        {"Page three", kLine5 + "PgUp"},  // PgDn on the last
        {"Page two", "PgUp/PgDn"},
    };
    ASSERT_EQ(snapshots.size(), std::size(expect));
    for (size_t i = 0; i < std::size(expect); ++i) {
        // Ten characters are compared, the length of "Page three", so a page drawn over it without
        // clearing would show: going back to "Page two" would leave "ee" behind.
        EXPECT_EQ(snapshots[i].text(0).substr(0, 10),
                  (std::string(expect[i].text) + "  ").substr(0, 10))
            << i;
        EXPECT_EQ(snapshots[i].text(1), std::string(62, ' ')) << i;
        EXPECT_EQ(snapshots[i].indicator(), expect[i].indicator) << i;
    }
    // The title is centred: 8 characters in 64 columns leave 28 on each side.
    EXPECT_EQ(snapshots[0].rows[0].find("[ Help ]"), 28u);
}

TEST_F(HelpWindowTest, ChoosingAReferenceShowsItsCategory) {
    // Enter is pressed without moving the bar, which starts on the first reference of the page, so
    // it opens Main and not Nowhere.
    whelpcat(6);
    // PgDn leaves the reference menu and turns the page in one key press.
    run({KEY_F1, SNAP, KEY_PGDN, SNAP, KEY_ENTER, SNAP, KEY_ESC});
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0].text(1).substr(0, 18), "See Printing here.");
    EXPECT_EQ(snapshots[1].text(0).substr(0, 23), "Second Main and Nowhere");
    EXPECT_EQ(snapshots[1].indicator(), kLine5 + "PgUp");
    EXPECT_EQ(snapshots[2].text(0).substr(0, 14), "One page only.");
    EXPECT_EQ(snapshots[2].indicator(), kLine5 + "\xC4\xC4\xC4\xC4");
}

TEST_F(HelpWindowTest, ReferencesInTheirColoursAndTheBarOnTheFirst) {
    whelpcat(6);
    run({KEY_F1, KEY_PGDN, SNAP, KEY_RIGHT, SNAP, KEY_RIGHT, SNAP, KEY_ESC});
    ASSERT_EQ(snapshots.size(), 3u);
    // "Second Main and Nowhere": Main at column 7, Nowhere at 16.
    const int main_ref = 7, nowhere = 16;
    // Each row holds the attribute expected for Main and then for Nowhere. The bar starts on Main,
    // Right moves it to Nowhere, and a second Right brings it back to Main.
    const int expect[][2] = {{0x70, 0x17}, {0x17, 0x70}, {0x70, 0x17}};  // Right wraps
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(snapshots[i].attr(0, 0), 0x1E) << i;  // text in the text attribute
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(snapshots[i].attr(0, main_ref + k), expect[i][0]) << i;
        for (int k = 0; k < 7; ++k) EXPECT_EQ(snapshots[i].attr(0, nowhere + k), expect[i][1]) << i;
        EXPECT_EQ(snapshots[i].attr(0, nowhere - 1), 0x1E) << i;  // the blank before it
    }
}

TEST_F(HelpWindowTest, MissingReferenceShowsTheMessageThenTheCategoryFromItsFirstPage) {
    whelpcat(6);
    // Right moves the bar to Nowhere before Enter. The message appears below the page's single
    // line, in interior rows 1 and 2. The x is used up by the message, after which category 6
    // starts again at its first page and the message rows are cleared.
    run({KEY_F1, KEY_PGDN, KEY_RIGHT, KEY_ENTER, SNAP, char_key('x'), SNAP, KEY_ESC});
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].text(0).substr(0, 23), "Second Main and Nowhere");
    EXPECT_EQ(snapshots[0].text(1).substr(0, 33), "Help category not found:  Nowhere");
    EXPECT_EQ(snapshots[0].text(2).substr(0, 24), "Press a key to continue.");
    EXPECT_EQ(snapshots[1].text(0).substr(0, 9), "Line zero");
    EXPECT_EQ(snapshots[1].text(2), std::string(62, ' '));
    EXPECT_EQ(snapshots[1].indicator(), kLine5 + "PgDn");
}

// No Esc is queued: a key at the message closes help by itself when no page was showing. The case
// that deletes the file must stay last, because nothing writes it again within the loop.
TEST_F(HelpWindowTest, Messages) {
    struct Case {
        const char* what;
        int category;
        bool file;
        std::string first_line;
    } cases[] = {
        {"no category", 0, true, "No help category defined."},
        {"number not in the file", 77, true, "Help category not found:  77"},
        {"file absent", 1, false, "Help file not found:  VEXALO.HLP"},
    };
    for (const auto& c : cases) {
        snapshots.clear();
        if (!c.file) fs::remove(dir_ / "VEXALO.HLP");
        whelpcat(c.category);
        run({KEY_F1, SNAP, char_key('x')});
        ASSERT_EQ(snapshots.size(), 1u) << c.what;
        EXPECT_EQ(snapshots[0].text(0), c.first_line + std::string(62 - c.first_line.size(), ' '))
            << c.what;
        EXPECT_EQ(snapshots[0].text(1).substr(0, 25), "Press a key to continue. ") << c.what;
    }
}

TEST_F(HelpWindowTest, TheStackGivesTheCategoryWhenNoneIsCurrent) {
    // The 0 pushed last means no category, so the search has to go on past it to the 4 below.
    whelpushc(4);
    whelpushc(0);
    whelpcat(0);
    run({KEY_F1, SNAP, KEY_ESC});
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].text(0).substr(0, 8), "Page one");
}

TEST_F(HelpWindowTest, LeavingPutsTheScreenCategoryCursorAndKeysBack) {
    wopen(0, 0, 23, 79, BOX_SINGLE, 0x07, 0x07);
    wprints(5, 10, 0x07, "text below the help window");
    whelpcat(6);
    // The cursor position and the Esc setting are given distinct values first, so that help
    // failing to put them back would show.
    gotoxy_(12, 34);
    setescchk(false);
    std::vector<Cell> before;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) before.push_back(screen_cell(r, c));
    bool visible = cursor_visible();
    // Esc on a page with references leaves in one key press.
    run({KEY_F1, KEY_ALT_X, KEY_ESC});
    // Alt-X during help reached the function bound by test_open once. The count must still be 1 at
    // the end, after Alt-X was pressed again without help.
    EXPECT_EQ(alt_x_calls, 1);
    std::vector<Cell> after;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) after.push_back(screen_cell(r, c));
    EXPECT_EQ(after, before);
    EXPECT_EQ(current_help_category(), 6);
    int row, col;
    readcur(&row, &col);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 34);
    EXPECT_EQ(cursor_visible(), visible);
    EXPECT_FALSE(escchk());
    // The help-time keys are gone: Alt-X is an ordinary key again, F1 still helps.
    kit.backend().key(KEY_ALT_X);
    EXPECT_EQ(getxch(), KEY_ALT_X);
    run({KEY_F1, SNAP, KEY_ESC});
    EXPECT_EQ(alt_x_calls, 1);
    EXPECT_EQ(snapshots.size(), 1u);
}

TEST_F(HelpWindowTest, MenuCarriesOnOnItsItemAfterHelp) {
    // The items return 1, 2 and 3 and carry help categories 1, 4 and 6. Down moves to Beta, so F1
    // has to show category 4 although no category was set. After Esc the menu must still be on
    // Beta, and Enter returns 2.
    wmenubeg(2, 2, 6, 20, BOX_SINGLE, 0x07, 0x07, nullptr);
    wmenuitem(0, 0, "Alpha", 'A', 1, 0, nullptr, 0, 1);
    wmenuitem(1, 0, "Beta", 'B', 2, 0, nullptr, 0, 4);
    wmenuitem(2, 0, "Gamma", 'G', 3, 0, nullptr, 0, 6);
    wmenuend(1, MT_VERTICAL, 0, 0, 0x07, 0x0F, 0x08, 0x70);
    for (int k : {KEY_DOWN, KEY_F1, SNAP, KEY_PGDN, KEY_ESC, KEY_ENTER}) kit.backend().key(k);
    EXPECT_EQ(wmenuget(), 2);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].text(0).substr(0, 8), "Page one");
    EXPECT_EQ(kit.backend().overruns(), 0);
}

}  // namespace

// A page holding more than 30 references offers the first 30; the others are
// shown as text and cannot be chosen.
TEST_F(HelpWindowTest, ReferencesPastTheThirtiethAreTextOnly) {
    // Four references to a line put R29 to R32 on interior row 7, with R32 at column 12. End moves
    // to the last reference that can be chosen. Category 32 exists, so if the limit failed, End
    // and Enter would show "thirty-second" instead of "thirtieth".
    std::string page;
    for (int i = 1; i <= 32; ++i)
        page += "^R" + std::to_string(i) + "^" + (i % 4 == 0 ? "\n" : " ");
    write_file(help_bytes({{2, "Many", page + "*E\n"},
                           {30, "R30", "thirtieth\n*E\n"},
                           {32, "R32", "thirty-second\n*E\n"}}));
    whelpcat(2);
    run({KEY_F1, SNAP, KEY_END, KEY_ENTER, SNAP, KEY_ESC});
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[0].text(7).substr(0, 15), "R29 R30 R31 R32");
    EXPECT_EQ(snapshots[0].attr(7, 12), 0x1E);  // R32 is plain text
    EXPECT_EQ(snapshots[1].text(0).substr(0, 9), "thirtieth");
}

TEST_F(HelpWindowTest, TheProgramsOpenFunctionWritesTheExitHintAndTheShadow) {
    // The hint's attribute combines the first two values, 0x20 and 0x0F, into 0x2F. The whole
    // screen is filled with 0x4F below, so the shadow's 0x07 stands out just under and beside the
    // window, and its removal can be seen when 0x4F returns.
    vexalo_cfg.help_color = window_color{0x20, 0x0F, 0x0E};
    static char name[] = "VEXALO.HLP";
    whelpdef(name, KEY_F1, 0x1F, 0x1E, 0x17, 0x70, program_open, help_key_handler);
    wopen(0, 0, 24, 79, BOX_NONE, 0x4F, 0x4F);
    whelpcat(1);
    run({KEY_F1, SNAP, KEY_ESC});
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].rows[18].substr(3, 15), "[Esc]=Exit Help");
    EXPECT_EQ(snapshots[0].attrs[18][3], 0x2F);
    EXPECT_EQ(snapshots[0].below, 0x07);
    EXPECT_EQ(snapshots[0].beside, 0x07);
    // The shadow goes with the window.
    EXPECT_EQ(screen_cell(22, 20).attr, 0x4F);
}
