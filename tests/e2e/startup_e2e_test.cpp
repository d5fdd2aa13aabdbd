// Vexalo started as a new user would: in an empty folder, with and without
// switches, and left again through the quit question.
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/harness.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Options;
using e2e::PcCell;
using e2e::Terminal;

const char* const kMarker = "MARKER-BEFORE-VEXALO";
const char* const kNotFound = "Configuration file not found, default configuration created";
const char* const kTitle = "[ Select Processing Option ]";

class StartupE2e : public testing::Test {
  protected:
    Options options(std::vector<std::string> args = {}) {
        Options o;
        o.args = std::move(args);
        o.cwd = dir_.string();
        o.marker = kMarker;
        o.env = {{"VEXALO_DATA_DIR", VEXALO_BUILD_DIR "/share/vexalo"}};
        return o;
    }

    // Past the loader's message to the menu.
    void reach_menu(Terminal& t) {
        ASSERT_TRUE(t.wait_text(kNotFound));
        t.ch(' ');
        ASSERT_TRUE(t.wait_text(kTitle));
        ASSERT_TRUE(t.wait_gone(kNotFound));
    }

    const ScratchFolder scratch_{"vexalo-startup-e2e"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(StartupE2e, FirstStartShowsTheFrameAndQuittingGivesTheScreenBack) {
    Terminal t(e2e::bin("vexalo"), options());
    ASSERT_TRUE(t.wait_text(kNotFound));
    EXPECT_TRUE(t.altscreen());
    EXPECT_TRUE(t.contains("[ Error ]"));
    t.ch(' ');
    ASSERT_TRUE(t.wait_text(kTitle));

    // The status line.
    EXPECT_EQ(t.text(24, 0, 80),
              "░[F1]=Help░░░░░░░░░░Vexalo Version 2.7 by TULMA "
              "Technologies░░░░░░░[Alt-X]=Quit░");
    EXPECT_EQ(t.cell(24, 40).attr, 0x4F);
    // The logo over the background: the face of the V, its shadow, the version.
    EXPECT_EQ(t.cell(1, 17), (PcCell{U'▒', 0x21}));
    EXPECT_EQ(t.cell(2, 19), (PcCell{U'█', 0x20}));
    EXPECT_EQ(t.text(5, 65, 11), "Version 2.7");
    EXPECT_EQ(t.cell(0, 0), (PcCell{U' ', 0x21}));
    // The maker block: "by" before the middle row of TULMA.
    EXPECT_NE(t.row_text(14).find("by "), std::string::npos);
    EXPECT_EQ(t.cell(14, t.row_text(14).find("by ")).attr, 0x20);
    // The menu bar, its first description and the selection bar.
    EXPECT_EQ(t.text(8, 4, 44), " Information  Print  Config  OS Shell  Exit ");
    EXPECT_EQ(t.text(9, 4, 17), " Product Overview");
    EXPECT_EQ(t.cell(8, 4).attr, 0x71);

    // Alt-X, Y, then the save question (the defaults are unsaved), N.
    t.alt('x');
    ASSERT_TRUE(t.wait_text(" Quit Vexalo, are you sure? Y"));
    t.ch('y');
    ASSERT_TRUE(t.wait_text(" Do you want to save your configuration changes? Y"));
    t.ch('n');
    ASSERT_TRUE(t.wait_exit());
    EXPECT_EQ(t.exit_code(), 0);
    EXPECT_FALSE(t.altscreen());
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_TRUE(t.wait_text(kMarker));
    EXPECT_FALSE(t.contains("Vexalo Version 2.7"));
    // The cursor is back on the line after the marker, where it was.
    EXPECT_EQ(t.cursor().row, 1);
    EXPECT_EQ(t.cursor().col, 0);
    EXPECT_TRUE(e2e::same_modes(t.tty_modes(), t.initial_tty_modes()));
    EXPECT_FALSE(fs::exists(dir_ / "VEXALO.CFG"));
}

TEST_F(StartupE2e, BadCommandLinesPrintTheSyntaxAndEndWithTwo) {
    for (const char* bad : {"-x", "c", "-bq"}) {
        Terminal t(e2e::bin("vexalo"), options({"-b", bad}));
        ASSERT_TRUE(t.wait_exit()) << bad;
        EXPECT_EQ(t.exit_code(), 2) << bad;
        EXPECT_FALSE(t.altscreen());
        // The marker's row, an empty line, then the five lines of the text;
        // the tab and the blank put the switches at column 9.
        EXPECT_EQ(t.row_text(0), kMarker);
        EXPECT_EQ(t.row_text(1), "");
        EXPECT_EQ(t.row_text(2), "Syntax:  VEXALO [-switches]") << bad;
        EXPECT_EQ(t.row_text(3), "");
        EXPECT_EQ(t.text(4, 9, 25), "-c = CGA snow elimination");
        EXPECT_EQ(t.text(5, 9, 24), "-b = BIOS screen writing");
        EXPECT_EQ(t.text(6, 9, 37), "-m = force monochrome text attributes");
        EXPECT_TRUE(e2e::same_modes(t.tty_modes(), t.initial_tty_modes()));
        EXPECT_FALSE(fs::exists(dir_ / "VEXALO.CFG"));
    }
}

// A terminal Vexalo cannot use is named with what to try, and the terminal
// is left as it was.
TEST_F(StartupE2e, AnUnusableTerminalTypeIsNamedWithWhatToTry) {
    const struct {
        const char* term;
        const char* says;
    } cases[] = {
        {"no-such-term", "the terminal type \"no-such-term\" was not found in the terminal"},
        {"dumb", "the terminal type \"dumb\" cannot place the cursor"},
        {"", "TERM is not set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        Options o = options();
        o.term = c.term;
        Terminal t(e2e::bin("vexalo"), o);
        ASSERT_TRUE(t.wait_exit());
        EXPECT_EQ(t.exit_code(), 1);
        // The line wraps on the screen: read it from what was written.
        const std::string& out = t.raw_output();
        EXPECT_NE(out.find(std::string("Vexalo must be started in a terminal: ") + c.says),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("TERM=xterm-256color"), std::string::npos) << out;
        EXPECT_FALSE(t.altscreen());
        EXPECT_TRUE(e2e::same_modes(t.tty_modes(), t.initial_tty_modes()));
    }
}

TEST_F(StartupE2e, SwitchesTakenAloneOrCombined) {
    struct Case {
        std::vector<std::string> args;
        int background;  // the attribute of the empty background
    };
    // Green behind blue text; the monochrome mapping gives black on grey.
    const Case cases[] = {{{"-"}, 0x21}, {{"-BM"}, 0x70}, {{"-b", "/m"}, 0x70}, {{"/c"}, 0x21}};
    for (const Case& c : cases) {
        Terminal t(e2e::bin("vexalo"), options(c.args));
        reach_menu(t);
        EXPECT_EQ(t.cell(0, 0).attr, c.background) << c.args[0];
        t.alt('x');
        ASSERT_TRUE(t.wait_text("Quit Vexalo"));
        t.key(VTERM_KEY_ENTER);  // the default, Y
        ASSERT_TRUE(t.wait_text("save your configuration"));
        t.ch('n');
        ASSERT_TRUE(t.wait_exit());
        EXPECT_EQ(t.exit_code(), 0);
    }
}

TEST_F(StartupE2e, QuitRefusedKeepsTheMenuAndEscOnTheBarAsksToo) {
    Terminal t(e2e::bin("vexalo"), options());
    reach_menu(t);
    t.key(VTERM_KEY_RIGHT);
    ASSERT_TRUE(t.wait_text_at(9, 4, " Print Catalog of Graphics"));
    t.alt('x');
    ASSERT_TRUE(t.wait_text("Quit Vexalo, are you sure?"));
    t.ch('n');
    ASSERT_TRUE(t.wait_gone("Quit Vexalo"));
    EXPECT_TRUE(t.contains(" Print Catalog of Graphics")) << "the bar stayed on Print";
    t.esc();
    ASSERT_TRUE(t.wait_text("Quit Vexalo, are you sure?"));
    t.esc();
    // Refused: the menu is built again with the bar on Information.
    ASSERT_TRUE(t.wait_text_at(9, 4, " Product Overview"));
    EXPECT_TRUE(t.running());
}

}  // namespace
