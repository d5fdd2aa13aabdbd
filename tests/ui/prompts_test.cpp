// The yes/no questions, the any-key line, the form key function.
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "ui_test_support.h"

namespace {

// Every test gets a fresh UiTest base, so the recording backend, the default configuration and a
// zero cfgchanged are in place before its body runs.
class PromptsTest : public ::testing::Test, public UiTest {};

TEST_F(PromptsTest, ConfirmUpdateAnswers) {
    struct Case {
        std::vector<int> keys;
        int answer;
    };
    const Case cases[] = {
        {{char_key('y')}, 'Y'},
        {{char_key('N')}, 'N'},
        {{KEY_ENTER}, 'Y'},
        {{KEY_ESC}, 0},
        {{char_key('x'), KEY_SPACE, char_key('n')}, 'N'},  // other keys are ignored
    };
    for (const Case& c : cases) {
        // The keys are queued before the call because confirm_update blocks until it has its
        // answer.
        for (int key : c.keys) backend().key(key);
        EXPECT_EQ(confirm_update(), c.answer) << "first key " << c.keys[0];
        // Nothing left over means the ignored keys were read too: x, space and n all go in one
        // call, and only n decides.
        EXPECT_EQ(backend().pending(), 0u);
        EXPECT_EQ(wcount(), 0) << "the window is closed again";
    }
}

// The early n would answer 'N' if it were kept, so the 'Y' from Enter shows that it was dropped.
// F2 takes the snapshot while the window is still open.
TEST_F(PromptsTest, ConfirmUpdateDrawsItsQuestionAndDiscardsTypeAhead) {
    install_snapshot_key();
    backend().typeahead(char_key('n'));
    backend().keys({KEY_F2, KEY_ENTER});
    EXPECT_EQ(confirm_update(), 'Y');
    ASSERT_EQ(snapshots().size(), 1u);
    const Snapshot& s = snapshots()[0];
    // One corner, 32 line characters and one corner make 34 cells, columns 24 to 57, so the
    // interior begins at column 25.
    EXPECT_EQ(s.rows[4].substr(24, 34), "\xDA" + std::string(32, '\xC4') + "\xBF");
    EXPECT_EQ(s.rows[6].substr(25, 31), " Is this information correct? Y");
    const int prompt = normal_attr(vexalo_cfg.prompt_color);
    // The attributes are stored as char, which may be signed; without the cast a value above 0x7F
    // would compare as negative.
    EXPECT_EQ(static_cast<uint8_t>(s.attrs[6][25]), prompt);
    // The question's 31 characters start at column 25, so the answer letter stands at 25 + 30 =
    // 55, in a colour of its own.
    EXPECT_EQ(static_cast<uint8_t>(s.attrs[6][55]), normal_attr(vexalo_cfg.prompt_answer_color));
    EXPECT_EQ(static_cast<uint8_t>(s.attrs[9][26]), 7) << "shadow below the window";
}

TEST_F(PromptsTest, QuitAnsweredNoReturnsWithHotKeysBack) {
    // The handler is the function under test, so an Alt-X that stayed live inside the prompt would
    // open a second prompt over the first.
    setonkey(KEY_ALT_X, confirm_quit, 0);
    install_snapshot_key();
    // Alt-X and F2 inside the prompt are neither answers nor hot keys there.
    backend().keys({KEY_ALT_X, KEY_F2, char_key('n')});
    confirm_quit();
    EXPECT_TRUE(snapshots().empty());
    EXPECT_EQ(backend().overruns(), 0) << "no second prompt read keys";
    EXPECT_EQ(wcount(), 0);
    EXPECT_FALSE(cursor_visible());
    // Esc refuses too, and the hot keys are live again afterwards.
    backend().keys({KEY_ESC, KEY_F2, char_key('a')});
    // The same F2 that did nothing in the first prompt is now left for getxch, which runs the
    // snapshot and then returns the a.
    confirm_quit();
    EXPECT_EQ(getxch(), char_key('a'));
    EXPECT_EQ(snapshots().size(), 1u);
}

TEST_F(PromptsTest, QuitAndSaveQuestionsAsTheUserSeesThem) {
    backend().keys({char_key('n'), char_key('n')});
    confirm_quit();
    confirm_save_config();
    // The backend records one screen for each blocking read, and each question here takes one key,
    // so index 0 is the quit prompt and index 1 the save prompt.
    ASSERT_EQ(backend().screens.size(), 2u);
    const auto& quit = backend().screens[0];
    EXPECT_EQ(quit[9].substr(26, 32), "\xDA" + std::string(30, '\xC4') + "\xBF");
    EXPECT_EQ(quit[11].substr(27, 29), " Quit Vexalo, are you sure? Y");
    EXPECT_EQ(quit[13].substr(26, 32), "\xC0" + std::string(30, '\xC4') + "\xD9");
    const auto& save = backend().screens[1];
    EXPECT_EQ(save[11].substr(14, 50), " Do you want to save your configuration changes? Y");
    EXPECT_EQ(save[13].substr(13, 55), "\xC0" + std::string(53, '\xC4') + "\xD9");
    // This looks at the live screen, after both windows have closed, not at a recorded one.
    EXPECT_FALSE(screen_contains(" Quit Vexalo"));
}

// Confirming ends the process, so it happens in the child that EXPECT_EXIT starts; the keys are
// queued there as well.
TEST_F(PromptsTest, QuitYesEndsTheProgram) {
    EXPECT_EXIT(
        {
            limit_child_time();
            backend().keys({KEY_ENTER});
            confirm_quit();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PromptsTest, QuitWithUnsavedChangesAsksToSaveFirst) {
    struct Case {
        int save_answer;
        bool file_written;
    };
    for (const Case c : {Case{'y', true}, Case{'n', false}, Case{KEY_ESC, false}}) {
        // The first case writes the file, so without this removal the two refusals after it would
        // find it and fail.
        std::filesystem::remove("VEXALO.CFG");
        EXPECT_EXIT(
            {
                limit_child_time();
                cfgchanged = 1;
                backend().key(char_key('y'));
                backend().key(c.save_answer == KEY_ESC ? KEY_ESC : char_key(c.save_answer));
                confirm_quit();
            },
            ::testing::ExitedWithCode(0), "");
        // The child works in the test's own folder, so the file it wrote can be seen from here.
        EXPECT_EQ(std::filesystem::exists("VEXALO.CFG"), c.file_written);
        if (c.file_written) {
            EXPECT_EQ(std::filesystem::file_size("VEXALO.CFG"), 829u);
        }
    }
}

TEST_F(PromptsTest, SaveQuestionSavesOnlyOnYes) {
    // The refusal comes first, while the folder has no configuration file; after the saving call
    // its absence could no longer be checked.
    backend().keys({char_key('n')});
    confirm_save_config();
    EXPECT_FALSE(std::filesystem::exists("VEXALO.CFG"));
    backend().typeahead(char_key('n'));  // typed before the question: not an answer
    backend().keys({KEY_ENTER});
    confirm_save_config();
    EXPECT_EQ(std::filesystem::file_size("VEXALO.CFG"), 829u);
    EXPECT_EQ(wcount(), 0);
}

TEST_F(PromptsTest, PressAnyKeyWritesYellowOnTheWindowsBackgroundThenClears) {
    ASSERT_NE(wopen(3, 8, 21, 71, BOX_SINGLE, 0x1F, 0x1F), 0);
    // A row that begins with other text: the colour is the window's own.
    wprints(16, 0, 0x4F, "*");
    install_snapshot_key();
    backend().typeahead(char_key('q'));  // discarded: only a new key ends the wait
    backend().keys({KEY_F2, char_key('a')});
    showcur();
    // The window's attribute 0x1F keeps its background 1 and takes foreground 14, giving 0x1E.
    // Copying the background of the star's 0x4F would give 0x4E instead.
    press_any_key(16);
    EXPECT_EQ(backend().pending(), 0u);
    ASSERT_EQ(snapshots().size(), 1u);
    const Snapshot& s = snapshots()[0];
    // Interior row 16 is screen row 20; the 25 characters centred in 62.
    EXPECT_EQ(s.rows[20].substr(9 + 18, 25), "Press any key to continue");
    EXPECT_EQ(static_cast<uint8_t>(s.attrs[20][9 + 18]), 0x1E);
    // Only the prompt is wiped: the star at the start of the row stays, and the other 61 interior
    // cells are blank.
    EXPECT_EQ(screen_text(20, 9, 62), "*" + std::string(61, ' '));
    EXPECT_FALSE(cursor_visible());
}

TEST_F(PromptsTest, GetKeyFlagsF10AsTheEndOfInput) {
    // Starting from -1 shows that an ordinary key writes 0 to the flag instead of leaving it
    // alone.
    int end = -1;
    backend().keys({char_key('a'), KEY_F10});
    EXPECT_EQ(get_key(&end), char_key('a'));
    EXPECT_EQ(end, 0);
    EXPECT_EQ(get_key(&end), KEY_F10);
    EXPECT_EQ(end, 1);
}

}  // namespace
