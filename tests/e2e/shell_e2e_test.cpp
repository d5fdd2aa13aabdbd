// The OS Shell item on a real terminal: without an interpreter the error
// window over the cleared screen; with one, the interpreter gets the terminal
// and the program's screen comes back cell for cell afterwards.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/vexalo_session.h"

namespace {

using e2e::PcCell;
using e2e::Terminal;
namespace fs = std::filesystem;

using Screen = std::vector<PcCell>;

Screen snapshot(Terminal& t) {
    Screen cells;
    for (int row = 0; row < Terminal::kRows; ++row)
        for (int col = 0; col < Terminal::kCols; ++col) cells.push_back(t.cell(row, col));
    return cells;
}

// The first cell where the screen differs from the snapshot, or "".
std::string difference(Terminal& t, const Screen& before) {
    const Screen now = snapshot(t);
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] != before[i]) {
            std::ostringstream where;
            where << "row " << i / Terminal::kCols << ", column " << i % Terminal::kCols << ": "
                  << now[i] << " instead of " << before[i];
            return where.str();
        }
    return "";
}

class ShellE2e : public e2e::VexaloSession {
  protected:
    // The bar moved onto OS Shell, where it stays after the shell: the screen
    // the shell must give back.
    Screen bar_on_os_shell(Terminal& t) {
        for (int i = 0; i < 3; ++i) t.key(VTERM_KEY_RIGHT);
        EXPECT_TRUE(
            t.wait_text_at(9, 4, " Execute DOS commands  (this requires file COMMAND.COM)"));
        return snapshot(t);
    }

    testing::AssertionResult wait_screen_back(Terminal& t, const Screen& before) {
        return t.wait_until([&] { return difference(t, before).empty(); },
                            "the screen as before the shell");
    }
};

TEST_F(ShellE2e, AMissingInterpreterIsReportedOverTheClearedScreenUntilAKey) {
    auto t = start({{"COMSPEC", (dir_ / "NO-SUCH.COM").string()}});
    const Screen before = bar_on_os_shell(*t);
    // Enter and keys typed straight after it, before the window is up.
    t->send_raw("\rzq ");
    ASSERT_TRUE(t->wait_text("COMMAND.COM not found"));
    t->settle(300);
    ASSERT_TRUE(t->contains("COMMAND.COM not found")) << "type-ahead dismissed the window";

    // The window's frame, white on cyan, found by its corners.
    int top = -1, left = -1, right = -1;
    for (int row = 0; row < Terminal::kRows && top < 0; ++row)
        for (int col = 0; col < Terminal::kCols; ++col)
            if (t->cell(row, col).ch == U'┌') {
                top = row, left = col;
                break;
            }
    ASSERT_GE(top, 0) << t->dump();
    for (int col = left + 1; col < Terminal::kCols && right < 0; ++col)
        if (t->cell(top, col).ch == U'┐') right = col;
    ASSERT_GT(right, left);
    int bottom = top + 1;
    while (bottom < Terminal::kRows && t->cell(bottom, left).ch != U'└') ++bottom;
    ASSERT_LT(bottom, Terminal::kRows);
    EXPECT_EQ(t->cell(top, left).attr, 0x3F);
    EXPECT_EQ(t->cell(bottom, right).attr, 0x3F);

    // Both texts whole inside it, white on black, the message first.
    const int width = right - left - 1;
    int previous_row = top;
    for (const std::string text : {"COMMAND.COM not found", "Press any key to continue"}) {
        int row = previous_row + 1;
        size_t at = std::string::npos;
        for (; row < bottom; ++row)
            if ((at = t->text(row, left + 1, width).find(text)) != std::string::npos) break;
        ASSERT_LT(row, bottom) << text << "\n" << t->dump();
        for (size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(t->cell(row, left + 1 + static_cast<int>(at + i)).attr, 0x0F) << text;
        previous_row = row;
    }

    // Everything outside the window is blank in light grey on black.
    for (int row = 0; row < Terminal::kRows; ++row)
        for (int col = 0; col < Terminal::kCols; ++col) {
            if (row >= top && row <= bottom && col >= left && col <= right) continue;
            ASSERT_EQ(t->cell(row, col), (PcCell{U' ', 0x07})) << row << "," << col;
        }

    t->ch('k');
    ASSERT_TRUE(wait_screen_back(*t, before)) << difference(*t, before);
    EXPECT_FALSE(t->cursor_visible());
    quit(*t, 'n');
}

// As in the demo, nobody sets COMSPEC: the user's SHELL runs, after the
// banner, and exit returns to the menu.
TEST_F(ShellE2e, WithoutComspecTheUsersShellRuns) {
    const fs::path script = dir_ / "usershell.sh";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf 'user shell> '\nread line\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    auto t = start({{"SHELL", script.string()}});
    const Screen before = bar_on_os_shell(*t);
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text("user shell> "));
    EXPECT_EQ(t->row_text(0), "Type EXIT to return....");
    t->type("exit");
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(wait_screen_back(*t, before)) << difference(*t, before);
    quit(*t, 'n');
}

TEST_F(ShellE2e, AnInterpreterRunsInTheNormalTerminalAndTheScreenComesBack) {
    // Stands in for the interactive interpreter: says where it runs, how the
    // terminal is set, and waits for the user's line.
    const fs::path script = dir_ / "fakeshell.sh";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\n"
               "pwd > shell.out\n"
               "stty -a >> shell.out\n"
               "printf 'fake shell> '\n"
               "read line\n"
               "echo \"typed $line\" >> shell.out\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    auto t = start({{"COMSPEC", script.string()}});
    const Screen before = bar_on_os_shell(*t);
    t->key(VTERM_KEY_ENTER);
    ASSERT_TRUE(t->wait_text("fake shell> "));
    EXPECT_EQ(t->row_text(0), "Type EXIT to return....");
    EXPECT_EQ(t->row_text(1), "fake shell>");
    EXPECT_EQ(t->cell(5, 40), (PcCell{U' ', 0x07})) << "the program's screen is put away";
    t->type("exit");
    t->key(VTERM_KEY_ENTER);

    ASSERT_TRUE(wait_screen_back(*t, before)) << difference(*t, before);
    EXPECT_FALSE(t->cursor_visible());
    const std::string out = e2e::file_bytes(dir_ / "shell.out");
    EXPECT_EQ(out.substr(0, out.find('\n')), fs::canonical(dir_).string());
    // The interpreter had the terminal in its normal modes: lines, echo, signals.
    std::istringstream words(out);
    std::vector<std::string> flags{std::istream_iterator<std::string>(words), {}};
    for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
        EXPECT_NE(std::find(flags.begin(), flags.end(), mode), flags.end()) << mode << "\n" << out;
    EXPECT_NE(out.find("typed exit\n"), std::string::npos) << out;

    // The menu goes on as before.
    t->key(VTERM_KEY_RIGHT);
    ASSERT_TRUE(t->wait_text_at(9, 4, " Exit Vexalo, Return to DOS"));
    quit(*t, 'n');
}

}  // namespace
