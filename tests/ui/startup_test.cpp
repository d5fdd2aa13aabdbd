// The command line, start-up and the two exits.
#include "ui/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "config/config_rec.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "platform/lpt.h"
#include "ui/exits.h"
#include "ui_test_support.h"

namespace {

// The UiTest base gives each test a working folder of its own, so the relative file names below do
// not collide between tests.
class StartupTest : public ::testing::Test, public UiTest {};

std::vector<const char*> command(std::initializer_list<const char*> args) {
    // The program's name takes slot 0, as in a real argv, so the switches start at index 1. No
    // null pointer ends the list; callers pass its size as argc.
    std::vector<const char*> argv{"vexalo"};
    argv.insert(argv.end(), args);
    return argv;
}

TEST_F(StartupTest, CommandLines) {
    struct Case {
        std::initializer_list<const char*> args;
        bool valid;
        bool mono;
    };
    const Case cases[] = {
        {{}, true, false},       {{"-BM"}, true, true},       {{"-b", "/m"}, true, true},
        {{"/c"}, true, false},   {{"-cbm"}, true, true},      {{"-"}, true, false},
        {{"/"}, true, false},    {{"-x"}, false, false},      {{"c"}, false, false},
        {{"-bx"}, false, false}, {{"-b", "m"}, false, false}, {{"--"}, false, false},
        {{""}, false, false},
    };
    for (const Case& c : cases) {
        const auto argv = command(c.args);
        const int argc = static_cast<int>(argv.size());
        const std::string shown = argc > 1 ? argv[1] : "(none)";
        EXPECT_EQ(cmd_line_valid(argc, argv.data()), c.valid) << shown;
        // Rejected lines must not reach parse_cmd_line, which ends the process on a bad switch.
        if (!c.valid) continue;
        // The mapping is global and would carry over: after -BM has turned it on, /c could not be
        // seen to leave it off.
        set_mono_mapping(false);
        parse_cmd_line(argc, argv.data());
        EXPECT_EQ(mono_mapping(), c.mono) << shown;
    }
}

// Either case of a letter gives the same number, and a character that is no switch gives 0.
TEST(SwitchLetters, EachSetsItsVideoParameter) {
    const std::pair<char, int> cases[] = {{'c', 1}, {'C', 1}, {'b', 2}, {'B', 2},
                                          {'m', 3}, {'M', 3}, {'x', 0}, {'-', 0}};
    for (const auto& [letter, param] : cases) EXPECT_EQ(video_param(letter), param) << letter;
}

// Runs status through error_exit in a child and returns what it printed
// (into a file of the test's own folder).
std::string printed_by_error_exit(int status) {
    // EXPECT_EXIT can match only standard error, so the child's standard output is sent to a file
    // and read back afterwards. If the redirection fails the child ends with 99, which none of the
    // callers expects.
    const std::string out = "error_exit.out";
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::_Exit(99);
            error_exit(status);
        },
        ::testing::ExitedWithCode(status), "");
    // Binary mode keeps the line ends exactly as they were written.
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(StartupTest, ErrorExitMessagesAndCodes) {
    EXPECT_EQ(printed_by_error_exit(2),
              "\nSyntax:  VEXALO [-switches]\n\n"
              "\t -c = CGA snow elimination\n"
              "\t -b = BIOS screen writing\n"
              "\t -m = force monochrome text attributes\n");
    EXPECT_EQ(printed_by_error_exit(3), "\nMemory allocation error\n");
    // Set in the parent before the child starts, so the child inherits it; status 1 then prints
    // the text of this window error.
    set_werrno(W_NOACTIVE);
    EXPECT_EQ(printed_by_error_exit(1), "\nNo active window\n");
}

TEST_F(StartupTest, ErrorExitWithStatusZeroReturns) {
    // Status 0 is no error. If the call exited, the whole test program would end here, so getting
    // to the next line is the check.
    error_exit(0);
    SUCCEED();
}

// The good -b in front shows that one bad switch later in the line is enough. The syntax text goes
// to the null device, as only exit code 2 matters here.
TEST_F(StartupTest, BadSwitchEndsWithTheSyntaxBeforeDrawing) {
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "w", stdout)) std::_Exit(99);
            const auto argv = command({"-b", "-x"});
            parse_cmd_line(static_cast<int>(argv.size()), argv.data());
        },
        ::testing::ExitedWithCode(2), "");
}

TEST_F(StartupTest, InitializeInstallsQuitKeyDefaultsAndHelp) {
    // Zeroed so that the non-zero colour checked further down can only have come from initialize.
    vexalo_cfg.help_color = {0, 0, 0};  // overwritten by the defaults
    initialize();
    ASSERT_NE(savescrn, nullptr);
    EXPECT_TRUE(help_def.defined);
    EXPECT_EQ(help_def.file, "VEXALO.HLP");
    EXPECT_EQ(help_def.hotkey, KEY_F1);
    EXPECT_EQ(help_def.winattr, normal_attr(vexalo_cfg.help_color));
    EXPECT_EQ(help_def.textattr, normal_attr(vexalo_cfg.help_color));
    EXPECT_EQ(help_def.selattr, normal_attr(vexalo_cfg.help_inactive_color));
    EXPECT_EQ(help_def.barattr, normal_attr(vexalo_cfg.help_see_also_color));
    EXPECT_NE(vexalo_cfg.help_color.bg | vexalo_cfg.help_color.fg, 0);
    // Alt-X asks to quit inside any key read; refused, the read goes on.
    backend().keys({KEY_ALT_X, char_key('n'), char_key('a')});
    // Alt-X opens the quit question, n refuses it, and the same getxch call goes on to return the
    // a.
    EXPECT_EQ(getxch(), char_key('a'));
    ASSERT_FALSE(backend().screens.empty());
    // Screen 0 was recorded while waiting for Alt-X, before the question was drawn; screen 1 was
    // recorded while waiting for its answer.
    EXPECT_NE(backend().screens[1][11].find("Quit Vexalo, are you sure?"), std::string::npos);
    // The saved screen is a global: it is put back and the pointer cleared, so that no later code
    // finds a used one.
    srestore(savescrn);
    savescrn = nullptr;
}

TEST_F(StartupTest, RedefiningHelpTakesTheNewColours) {
    initialize();
    // Puts a category on the help stack, so that the 0 read after redefine_help shows the stack
    // was reset.
    whelpushc(1);
    vexalo_cfg.help_color = {0x40, 14, 15};
    redefine_help();
    // Background 0x40 combined with foreground 14 gives 0x4E.
    EXPECT_EQ(help_def.winattr, 0x4E);
    EXPECT_EQ(whelp_stack_category(), 0) << "the stack starts empty again";
    srestore(savescrn);
    savescrn = nullptr;
}

TEST_F(StartupTest, NormalExitGivesTheScreenAndCursorBack) {
    // Stands for the screen as it was before the program started, with the cursor at row 5, column
    // 7; initialize must come after it to save it.
    for (int col = 0; col < 10; ++col) screen_put(2, col, Cell{'$', 0x07});
    gotoxy_(5, 7);
    EXPECT_EXIT(
        {
            limit_child_time();
            initialize();
            cclrscrn(0x1F);
            hidecur();
            gotoxy_(0, 0);
            std::atexit([] {
                // Runs during exit, once normal_exit has done its work, and reports through
                // standard error, where EXPECT_EXIT looks for the words. The screen and cursor
                // were changed after initialize, so doing nothing would print "changed".
                const bool back = screen_text(2, 0, 10) == "$$$$$$$$$$" &&
                                  screen_cell(2, 0).attr == 0x07 && cursor_visible();
                int row = -1, col = -1;
                readcur(&row, &col);
                std::fprintf(stderr, back && row == 5 && col == 7 ? "screen back" : "changed");
            });
            normal_exit();
        },
        ::testing::ExitedWithCode(0), "screen back");
}

// Alt-X in the middle of a print ends the program with the job still open:
// the bytes it queued reach the port all the same.
TEST_F(StartupTest, NormalExitEndsAnOpenPrintJob) {
    EXPECT_EXIT(
        {
            limit_child_time();
            unsetenv("VEXALO_LPT1");
            initialize();
            lpt_begin();
            lpt_write(0, "queued when Alt-X came", 22);
            normal_exit();
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in("LPT1.PRN", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "queued when Alt-X came");
}

}  // namespace
