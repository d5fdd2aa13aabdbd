/*
 * Checks the screen layer through the headless backend: the cell buffer and cursor, saving and
 * restoring them, when the buffer is presented, and the video parameters. The last test changes
 * state across the kit's modules and expects one kit_reset to undo it all. Tests read results back
 * from the buffer or from the backend's count of presents, so no real terminal is needed.
 */
#include "kit/screen.h"

#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

TEST(Screen, SavedScreenAndCursorComeBackAndTheImageIsFreed) {
    HeadlessKit kit;
    screen_put(0, 0, Cell{'D', 0x17});
    screen_put(24, 79, Cell{'S', 0x70});
    gotoxy_(12, 40);
    ScreenImage* image = ssave();
    ASSERT_NE(image, nullptr);
    cclrscrn(0x07);
    int row, col;
    readcur(&row, &col);
    // Row and column are folded into one number so that a single comparison covers both; 12, 40
    // reads as 1240 further down.
    EXPECT_EQ(row * 100 + col, 0) << "cclrscrn homes the cursor";
    EXPECT_EQ(screen_cell(24, 79), (Cell{' ', 0x07}));
    srestore(image);  // ASan reports it if the image were not freed
    EXPECT_EQ(screen_cell(0, 0), (Cell{'D', 0x17}));
    EXPECT_EQ(screen_cell(24, 79), (Cell{'S', 0x70}));
    readcur(&row, &col);
    EXPECT_EQ(row * 100 + col, 1240);
}

TEST(Screen, CellsAndCursorOffTheScreenAreIgnored) {
    HeadlessKit kit;
    screen_put(25, 0, Cell{'x', 1});
    // In a buffer stored row by row, column 80 of row 0 would land on row 1, column 0, so each
    // coordinate needs its own range check.
    screen_put(0, 80, Cell{'x', 1});
    screen_put(-1, -1, Cell{'x', 1});
    EXPECT_FALSE(screen_contains("x"));
    gotoxy_(3, 4);
    // A move with either coordinate out of range is dropped whole, leaving the cursor at 3, 4.
    gotoxy_(25, 4);
    gotoxy_(3, -1);
    int row, col;
    readcur(&row, &col);
    EXPECT_EQ(row * 100 + col, 304);
}

TEST(Screen, CursorVisibilityAndShape) {
    HeadlessKit kit;
    EXPECT_TRUE(cursor_visible());
    hidecur();
    EXPECT_FALSE(cursor_visible());
    showcur();
    EXPECT_TRUE(cursor_visible());
    setcurshape(1);
    EXPECT_EQ(curshape(), 1);
    setcurshape(0);
    EXPECT_EQ(curshape(), 0);
}

TEST(Screen, TheScreenIsPresentedBeforeTheReaderWaits) {
    HeadlessKit kit;
    const int start = kit.backend().presents();
    screen_refresh();
    EXPECT_EQ(kit.backend().presents(), start + 1);
    // One key for each getxch below. The first call finds the screen unchanged and presents
    // nothing; the second follows a screen_put and presents once.
    kit.backend().keys({'a', 'b'});
    getxch();
    EXPECT_EQ(kit.backend().presents(), start + 1) << "nothing changed";
    screen_put(1, 1, Cell{'x', 7});
    getxch();
    EXPECT_EQ(kit.backend().presents(), start + 2);
}

TEST(Screen, VideoParametersOneAndTwoAreAcceptedWithoutEffect) {
    HeadlessKit kit;
    EXPECT_EQ(setvparam(1), 0);
    EXPECT_EQ(setvparam(2), 0);
    EXPECT_FALSE(mono_mapping());
    // An unknown parameter is reported by a nonzero result.
    EXPECT_NE(setvparam(9), 0);
}

void noop() {}
// Stays registered for the rest of the run, so it touches nothing but its count.
int resets = 0;
void count_reset() {
    ++resets;
}

TEST(Screen, KitResetPutsEverythingBackAndRunsTheRegisteredResets) {
    HeadlessKit kit;
    kit_on_reset(count_reset);
    kit_on_reset(count_reset);
    setfillch(176);
    wopen(1, 1, 10, 10, BOX_SINGLE, 0x1F, 0x1F);
    setonkey(KEY_F1, noop, 0);
    kbput('q');
    setvparam(3);
    setescchk(false);
    mssupport(3);
    hidecur();
    set_werrno(W_NOTFOUND);
    set_current_help_category(4);
    // The count is compared as a difference because it is never set back to zero.
    const int before = resets;
    kit_reset();
    EXPECT_EQ(resets, before + 1) << "registered once, run once";
    EXPECT_EQ(current_help_category(), 0);
    EXPECT_EQ(wcount(), 0);
    EXPECT_EQ(fillch(), ' ');
    EXPECT_FALSE(mono_mapping());
    EXPECT_TRUE(escchk());
    EXPECT_EQ(msmode(), 0);
    EXPECT_TRUE(cursor_visible());
    EXPECT_EQ(werrno(), 0);
    EXPECT_EQ(screen_cell(1, 1), (Cell{' ', 0x07}));
    // A surviving 'q' would be read first, and a surviving hot key would take F1 for noop, so
    // getting F1 back rules out both. The backend itself stays attached through the reset.
    kit.backend().keys({KEY_F1});
    EXPECT_EQ(getxch(), KEY_F1) << "no hot key and nothing queued";
}

}  // namespace
