#include "platform/command_interpreter.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "scratch_dir.h"

namespace {

// Counts the hand-overs of the terminal.
class CountingTerminal : public TerminalHandover {
  public:
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    int suspends = 0, resumes = 0;
};

using ComspecTest = ScratchDir;

TEST_F(ComspecTest, RunsTheInterpreterWithTheTerminalHandedOver) {
    make_file("shell.sh", "#!/bin/sh\necho \"ran $#\" > ran.txt\nexit 5\n", 0755);
    ScopedEnv comspec("COMSPEC", path("shell.sh").c_str());
    CountingTerminal terminal;
    EXPECT_EQ(comspec_run(&terminal, "Type EXIT to return....\n"), COMSPEC_STARTED);
    EXPECT_EQ(read_file("ran.txt"), "ran 0\n");  // no arguments; its exit status is not examined
    EXPECT_EQ(terminal.suspends, 1);
    EXPECT_EQ(terminal.resumes, 1);
}

TEST_F(ComspecTest, FailuresGiveTheirDosErrorNumbers) {
    make_file("text.sh", "echo hi\n", 0644);         // not executable
    make_file("noformat", "not a program\n", 0755);  // executable bit, no format
    make_dir("adir");
    struct Case {
        const char* comspec;
        int result;
        int handovers;  // the terminal is only touched once the program is started
    } cases[] = {
        {"missing-shell", COMSPEC_NOT_FOUND, 0}, {"nodir/shell", COMSPEC_NOT_FOUND, 0},
        {"text.sh", COMSPEC_BAD_FORMAT, 0},      {"adir", COMSPEC_BAD_FORMAT, 0},
        {"noformat", COMSPEC_BAD_FORMAT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comspec);
        std::string full = path(c.comspec);
        ScopedEnv comspec("COMSPEC", full.c_str());
        CountingTerminal terminal;
        EXPECT_EQ(comspec_run(&terminal, nullptr), c.result);
        EXPECT_EQ(terminal.suspends, c.handovers);
        EXPECT_EQ(terminal.resumes, c.handovers);
    }
}

// Nobody sets COMSPEC on Linux: the user's SHELL stands in, else /bin/sh.
TEST_F(ComspecTest, WithoutComspecTheUsersShellElseBinShIsTheInterpreter) {
    const struct {
        const char* comspec;  // nullptr: unset
        const char* shell;
        const char* interpreter;
    } cases[] = {
        {"/opt/cmd", "/bin/zsh", "/opt/cmd"},
        {nullptr, "/bin/zsh", "/bin/zsh"},
        {"", "/bin/zsh", "/bin/zsh"},
        {nullptr, nullptr, "/bin/sh"},
        {"", "", "/bin/sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interpreter);
        ScopedEnv comspec("COMSPEC", c.comspec);
        ScopedEnv shell("SHELL", c.shell);
        EXPECT_EQ(command_interpreter_path(), c.interpreter);
    }
    // And the one chosen is the one that runs, with its failures reported.
    make_file("usershell.sh", "#!/bin/sh\necho ran > shell-ran.txt\n", 0755);
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", path("usershell.sh").c_str());
    EXPECT_EQ(comspec_run(nullptr, nullptr), COMSPEC_STARTED);
    EXPECT_EQ(read_file("shell-ran.txt"), "ran\n");
    ScopedEnv missing("SHELL", path("no-such-shell").c_str());
    EXPECT_EQ(comspec_run(nullptr, nullptr), COMSPEC_NOT_FOUND);
}

volatile sig_atomic_t interrupts = 0;
void count_interrupt(int) {
    interrupts = 1;
}

TEST_F(ComspecTest, InterruptsAreTheInterpretersWhileItRuns) {
    // The interpreter signals its parent, which neither ends nor runs its own
    // handler, and has that handler back afterwards.
    make_file("shell.sh", "#!/bin/sh\nkill -INT $PPID\nkill -QUIT $PPID\ntouch done\n", 0755);
    ScopedEnv comspec("COMSPEC", path("shell.sh").c_str());
    struct sigaction mine {
    }, old_int{}, old_quit{};
    mine.sa_handler = count_interrupt;
    sigemptyset(&mine.sa_mask);
    sigaction(SIGINT, &mine, &old_int);
    sigaction(SIGQUIT, &mine, &old_quit);
    interrupts = 0;
    EXPECT_EQ(comspec_run(nullptr, nullptr), COMSPEC_STARTED);
    EXPECT_TRUE(std::filesystem::exists(root_ / "done"));
    EXPECT_EQ(interrupts, 0);
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, count_interrupt);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
}

}  // namespace
