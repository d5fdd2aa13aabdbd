/*
 * Checks that shelling out gives the program's screen back, whether the interpreter runs, is
 * missing or cannot be executed. The fixture draws a window, hides the cursor and keeps a copy of
 * all the cells; after the call the tests compare the screen and cursor with that state. COMSPEC
 * chooses the interpreter, pointing at a missing file or at a small one written to a scratch
 * folder. Since the error window is gone when the call returns, a hot key pressed during its wait
 * copies what it showed into a shared record.
 */
#include "ui/shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"

namespace {

using Screen = std::array<Cell, SCREEN_ROWS * SCREEN_COLS>;

Screen whole_screen() {
    Screen s;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) s[r * SCREEN_COLS + c] = screen_cell(r, c);
    return s;
}

// What the error window showed while it waited, taken by a hot key.
struct Seen {
    std::string message_row, blank_row, prompt_row;
    Cell border{}, interior{}, message{}, cleared{};
};
// The hot key handler takes no arguments, so what it sees has to pass through a global.
Seen seen;
void look_at_screen() {
    // The window's border is at column 23, so its 34 interior columns run from 24 to 57.
    seen.message_row = screen_text(5, 24, 34);
    seen.blank_row = screen_text(6, 24, 34);
    seen.prompt_row = screen_text(7, 24, 34);
    seen.border = screen_cell(4, 23);
    seen.interior = screen_cell(6, 30);
    seen.message = screen_cell(5, 30);
    seen.cleared = screen_cell(0, 0);
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Something of the program's own on the screen, to be given back.
        ASSERT_NE(wopen(2, 10, 12, 60, BOX_DOUBLE, 0x1F, 0x1E), 0);
        wprints(1, 1, 0x1E, "the program's screen");
        // The position and the hidden state are set on purpose, so that expect_screen_given_back
        // can tell a restored cursor from one left elsewhere.
        gotoxy_(3, 7);
        hidecur();
        // Taken after all the drawing; anything drawn later would count as a difference.
        before_ = whole_screen();
        // The record outlives each test, so it is emptied lest an earlier test's window satisfy
        // this one.
        seen = Seen{};
    }

    std::string make_program(const char* name, const std::string& text, mode_t mode) {
        std::string path = dir_.file(name);
        std::ofstream(path) << text;
        chmod(path.c_str(), mode);
        return path;
    }

    void expect_screen_given_back() {
        EXPECT_TRUE(whole_screen() == before_);
        EXPECT_FALSE(cursor_visible());
        int row, col;
        readcur(&row, &col);
        EXPECT_EQ(row, 3);
        EXPECT_EQ(col, 7);
    }

    HeadlessKit kit_;
    ScratchFolder dir_{"vexalo-shell"};
    Screen before_;
    ScopedEnv comspec_{"COMSPEC"};  // the tests set their own
};

TEST_F(ShellTest, MissingInterpreterShowsTheErrorWindowUntilAKeyThenGivesTheScreenBack) {
    setenv("COMSPEC", (dir_.path() / "NO-SUCH.COM").c_str(), 1);
    auto& keys = kit_.backend();
    keys.typeahead('x');  // typed before the window: must not dismiss it
    setonkey(KEY_F9, look_at_screen, 0);
    // F9 runs look_at_screen without ending the wait; Enter then dismisses the window.
    keys.keys({KEY_F9, KEY_ENTER});
    os_shell();
    EXPECT_EQ(keys.pending(), 0u);
    EXPECT_EQ(keys.overruns(), 0);
    // The 21 characters are centred in 34: 13 blanks are left, 6 before the text and 7 after.
    EXPECT_EQ(seen.message_row, "      COMMAND.COM not found       ");
    EXPECT_EQ(seen.blank_row, std::string(34, ' '));
    EXPECT_EQ(seen.prompt_row, "    Press any key to continue     ");
    EXPECT_EQ(seen.border.attr, 0x3F);
    EXPECT_EQ(seen.interior.attr, 0x3F);
    EXPECT_EQ(seen.message.attr, 0x0F);
    EXPECT_EQ(seen.cleared, (Cell{' ', 7}));  // over the cleared screen
    // With no interpreter to run, the terminal is never handed over.
    EXPECT_EQ(keys.suspends(), 0);
    expect_screen_given_back();
}

TEST_F(ShellTest, LongestMessageFitsTheWindow) {
    setonkey(KEY_F9, look_at_screen, 0);
    kit_.backend().keys({KEY_F9, KEY_ESC});
    shell_error(shell_message(8));
    // This text has 33 characters, one short of the interior's width, so a longer one would hardly
    // fit.
    EXPECT_EQ(seen.message_row, "Not enough memory to shell to DOS ");
    EXPECT_EQ(seen.border, (Cell{0xDA, 0x3F}));  // the window's top left corner
    // The one window left is the one SetUp opened.
    EXPECT_EQ(wcount(), 1);                      // closed again
}

TEST(ShellMessages, EachErrorNumberHasItsText) {
    EXPECT_STREQ(shell_message(2), "COMMAND.COM not found");
    EXPECT_STREQ(shell_message(8), "Not enough memory to shell to DOS");
    EXPECT_STREQ(shell_message(21), "COMMAND.COM is not valid");
    // A number without a text of its own, such as 5, gets the memory message.
    EXPECT_STREQ(shell_message(5), "Not enough memory to shell to DOS");
}

TEST_F(ShellTest, InterpreterRunsWithTheTerminalHandedOverAndTheScreenComesBack) {
    std::string out = dir_.file("ran");
    // The script leaves a file behind as proof that it ran; mode 0755 lets it be executed.
    setenv("COMSPEC", make_program("shell", "#!/bin/sh\ntouch '" + out + "'\n", 0755).c_str(), 1);
    auto& backend = kit_.backend();
    backend.set_mouse(true);
    mssupport(MS_KEYS | MS_CURS);
    // The mouse cursor is shown beforehand so that the check after the call can tell whether it
    // came back.
    msshowcur();
    os_shell();
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_EQ(backend.suspends(), 1);
    EXPECT_EQ(backend.resumes(), 1);
    EXPECT_EQ(backend.overruns(), 0);  // no key was waited for
    EXPECT_TRUE(mscursor_shown());
    expect_screen_given_back();
}

TEST_F(ShellTest, InterpreterThatIsNotAProgramIsReportedAsNotValid) {
    // The file exists but mode 0644 gives it no execute permission, so the error differs from that
    // of a missing file.
    setenv("COMSPEC", make_program("shell", "echo hi\n", 0644).c_str(), 1);
    setonkey(KEY_F9, look_at_screen, 0);
    kit_.backend().keys({KEY_F9, KEY_SPACE});
    os_shell();
    EXPECT_EQ(seen.message_row, "     COMMAND.COM is not valid     ");
    expect_screen_given_back();
}

}  // namespace
