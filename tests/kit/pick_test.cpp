// Pick lists in a window of the library list's shape (rows 7 to 19, columns
// 5 to 72, double line: 11 rows by 66 columns inside, from screen row 8 and
// column 6).
#include "kit/pick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

constexpr int TEXT = 0x1F, BAR = 0x70;
constexpr int TOP = 8, LEFT = 6;

// A list as the library list builds it: "(New Dir)" and base names.
struct List {
    std::vector<std::string> names;
    // Points into the strings of names and ends with a null pointer, which marks the end of the
    // list for wpickstr. Changing names afterwards, or copying a List, would leave these pointing
    // at strings the object does not own.
    std::vector<const char*> pointers;
    explicit List(std::vector<std::string> n) : names(std::move(n)) {
        for (const std::string& s : names) pointers.push_back(s.c_str());
        pointers.push_back(nullptr);
    }
    // The count includes "(New Dir)" at index 0, so entry i reads "N" followed by i, and the text
    // on the screen tells which index it is.
    static List numbered(int count) {
        std::vector<std::string> n = {"(New Dir)"};
        for (int i = 1; i < count; ++i) n.push_back("N" + std::to_string(i));
        return List(n);
    }
};

class Pick : public ::testing::Test {
  protected:
    // Queues the keys first, because wpickstr reads them while it runs and returns only once an
    // entry is chosen or the list is left. The result is the entry's index, or -1 when nothing was
    // chosen.
    int pick(const List& list, int initial, std::vector<int> keys, void (*open)() = nullptr) {
        for (int k : keys) kit.backend().key(k);
        return wpickstr(7, 5, 19, 72, BOX_DOUBLE, TEXT, TEXT, BAR, list.pointers.data(), initial,
                        open);
    }
    HeadlessKit kit;
};

std::vector<std::string> rows_seen;
// Runs as a hot key from inside wpickstr, since the list's window is gone once the call returns.
// It takes no arguments, so the rows go to a global that holds the latest snapshot only.
void snapshot() {
    rows_seen.clear();
    for (int r = 0; r < 11; ++r) rows_seen.push_back(screen_text(TOP + r, LEFT, 66));
}

// "(New Dir)" is 9 long: bars of 11, six columns of 11 cells, row by row.
TEST_F(Pick, AsManyColumnsAsFitTheWindow) {
    setonkey(KEY_F9, snapshot, 0);
    // Fourteen entries fill rows 0 and 1 and put entries 12 and 13 on row 2. N5 is in the sixth
    // column, so its cell starts at 5 * 11 = 55.
    List list = List::numbered(14);
    EXPECT_EQ(pick(list, 7, {KEY_F9, KEY_ENTER}), 7);
    ASSERT_EQ(rows_seen.size(), 11u);
    EXPECT_EQ(rows_seen[0].substr(0, 11), " (New Dir) ");
    EXPECT_EQ(rows_seen[0].substr(55, 11), " N5        ");
    EXPECT_EQ(rows_seen[1].substr(0, 11), " N6        ");
    EXPECT_EQ(rows_seen[2].substr(11, 4), " N13");
    EXPECT_EQ(rows_seen[3], std::string(66, ' '));
    // The bar covers entry 7's whole cell.
    setonkey(
        KEY_F9,
        [] {
            // Entry 7 is on row 1 in the second column, so its cell runs from 11 to 21; cell 22
            // belongs to entry 8 and keeps the text colour.
            for (int c = 0; c < 11; ++c)
                EXPECT_EQ(screen_cell(TOP + 1, LEFT + 11 + c).attr, BAR) << c;
            EXPECT_EQ(screen_cell(TOP + 1, LEFT + 22).attr, TEXT);
        },
        0);
    EXPECT_EQ(pick(list, 7, {KEY_F9, KEY_ENTER}), 7);
}

// Left and Right step through the entries across row ends without wrapping. Up on the first row
// stays put, while Down and PgDn past the end go to the last entry: 15 + 6 = 21 becomes 19, and
// 100 + 66 = 166 becomes 148. PgUp past the top goes to entry 0, not to the top of the same
// column.
TEST_F(Pick, MovementKeys) {
    struct Case {
        int entries, initial;
        std::vector<int> keys;
        int chosen;
    };
    // Six columns: entry i on row i / 6.
    const std::vector<Case> cases = {
        {20, 0, {KEY_RIGHT}, 1},     {20, 6, {KEY_LEFT}, 5},
        {20, 0, {KEY_LEFT}, 0},      {20, 19, {KEY_RIGHT}, 19},
        {20, 2, {KEY_DOWN}, 8},      {20, 8, {KEY_UP}, 2},
        {20, 2, {KEY_UP}, 2},        {20, 15, {KEY_DOWN}, 19},  // onto the short last row
        {20, 19, {KEY_DOWN}, 19},    {20, 9, {KEY_HOME}, 0},
        {20, 9, {KEY_END}, 19},      {149, 0, {KEY_PGDN}, 66},  // eleven rows of six
        {149, 100, {KEY_PGDN}, 148}, {149, 100, {KEY_PGUP}, 34},
        {149, 10, {KEY_PGUP}, 0},    {149, 0, {KEY_END, KEY_UP, KEY_UP}, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.entries << " entries from " << c.initial);
        List list = List::numbered(c.entries);
        std::vector<int> keys = c.keys;
        keys.push_back(KEY_ENTER);
        EXPECT_EQ(pick(list, c.initial, keys), c.chosen);
        EXPECT_EQ(werrno(), W_NOERROR);
    }
}

// The search ignores case and starts after the current entry, so "aa" from 0 stops at ANIMALS and
// then at apples. A character that no entry starts with leaves the bar where it is.
TEST_F(Pick, TypedCharacterFindsTheNextEntryAndWraps) {
    List list({"(New Dir)", "ANIMALS", "BIRDS", "apples", "BOATS", "CATS"});
    struct Case {
        int initial;
        std::string typed;
        int chosen;
    };
    const std::vector<Case> cases = {
        {0, "b", 2}, {2, "b", 4},  {4, "b", 2},  // from the top again after the last
        {3, "A", 1}, {0, "aa", 3}, {5, "(", 0}, {1, "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typed before pick is called, so these characters are queued ahead of its Enter.
        kit.backend().type(c.typed);
        EXPECT_EQ(pick(list, c.initial, {KEY_ENTER}), c.chosen);
    }
}

// The longest list the library list builds: the bar's row is scrolled into
// view.
TEST_F(Pick, LongListScrollsByRows) {
    setonkey(KEY_F9, snapshot, 0);
    List list = List::numbered(149);
    EXPECT_EQ(pick(list, 0, {KEY_END, KEY_F9, KEY_ENTER}), 148);
    ASSERT_EQ(rows_seen.size(), 11u);
    // Entry 148 is on row 148 / 6 = 24. With 11 rows visible the top one is row 14, whose first
    // entry is 14 * 6 = 84.
    EXPECT_EQ(rows_seen[0].substr(0, 4), " N84");  // rows 14 to 24 of 25
    EXPECT_EQ(rows_seen[10].substr(0, 11), " N144      ");
    EXPECT_EQ(rows_seen[10].substr(44, 5), " N148");
    EXPECT_EQ(pick(list, 140, {KEY_F9, KEY_ENTER}), 140);  // starting far down shows its row
    // Entry 140 is on row 23, which is expected on the bottom line: the list scrolls just far
    // enough to show it.
    EXPECT_NE(rows_seen[10].find(" N140"), std::string::npos);
    EXPECT_EQ(pick(list, 148, {KEY_HOME, KEY_F9, KEY_ENTER}), 0);
    EXPECT_EQ(rows_seen[0].substr(0, 11), " (New Dir) ");
}

// An index past the end is not clamped to the last entry: 140 in a list of three starts on 0, so
// Right gives 1.
TEST_F(Pick, InitialEntryOutsideTheListStartsOnTheFirst) {
    List list = List::numbered(3);
    EXPECT_EQ(pick(list, 3, {KEY_ENTER}), 0);
    EXPECT_EQ(pick(list, 140, {KEY_RIGHT, KEY_ENTER}), 1);
    EXPECT_EQ(pick(list, -1, {KEY_ENTER}), 0);
}

TEST_F(Pick, EscCancelsAndTheScreenComesBack) {
    wopen(0, 0, 23, 79, BOX_NONE, 0x07, 0x07);
    // Each row gets its own letter, so a cell that is not restored, or is restored from the wrong
    // row, shows up in the comparison.
    for (int r = 0; r < 24; ++r)
        wprints(r, 0, 0x07, std::string(80, static_cast<char>('a' + r)).c_str());
    set_current_help_category(9);
    std::vector<Cell> before;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) before.push_back(screen_cell(r, c));
    // Static because the lambdas are passed as plain function pointers and cannot capture locals.
    static int windows_in_open = 0, category_while_open = 0;
    auto open = [] {
        windows_in_open = wcount();
        wtitle("[ Select Library ]", TCENTER, TEXT);
    };
    setonkey(
        KEY_F9,
        [] {
            category_while_open = current_help_category();
            EXPECT_TRUE(screen_contains("[ Select Library ]"));
        },
        0);
    List list = List::numbered(5);
    EXPECT_EQ(pick(list, 2, {KEY_F9, KEY_ESC}, open), -1);
    EXPECT_EQ(werrno(), W_ESCPRESS);
    // The background and the list's own window: the open function runs once that window exists,
    // which lets wtitle put the title on it.
    EXPECT_EQ(windows_in_open, 2);
    EXPECT_EQ(category_while_open, 9);
    EXPECT_EQ(current_help_category(), 9);
    std::vector<Cell> after;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) after.push_back(screen_cell(r, c));
    EXPECT_EQ(after, before);
    EXPECT_EQ(wcount(), 1);
}

TEST_F(Pick, EmptyListAndClicks) {
    List empty({});
    EXPECT_EQ(pick(empty, 0, {KEY_DOWN, KEY_ENTER}), -1);
    EXPECT_EQ(wcount(), 0);

    mssupport(MS_KEYS);
    kit.backend().set_mouse(true);
    List list = List::numbered(14);
    // Row 2, and 14 / 11 = 1 for the column, so 2 * 6 + 1 = 13. No key is queued: the click alone
    // chooses.
    kit.backend().click(TOP + 2, LEFT + 11 + 3);  // entry 13
    EXPECT_EQ(pick(list, 0, {}), 13);
    // Row 5 would begin at entry 30, past the last one, so the bar stays on 4 for the Enter that
    // follows.
    kit.backend().click(TOP + 5, LEFT + 3);  // below the entries: nothing
    EXPECT_EQ(pick(list, 4, {KEY_ENTER}), 4);
}

}  // namespace
