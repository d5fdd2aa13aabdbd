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
        const char* comspec;  // nullptr: unset
        int result;
        int handovers;  // the terminal is only touched once the program is started
    } cases[] = {
        {nullptr, COMSPEC_NOT_FOUND, 0},         {"", COMSPEC_NOT_FOUND, 0},
        {"missing-shell", COMSPEC_NOT_FOUND, 0}, {"nodir/shell", COMSPEC_NOT_FOUND, 0},
        {"text.sh", COMSPEC_BAD_FORMAT, 0},      {"adir", COMSPEC_BAD_FORMAT, 0},
        {"noformat", COMSPEC_BAD_FORMAT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comspec ? c.comspec : "(unset)");
        std::string full = c.comspec && *c.comspec ? path(c.comspec) : "";
        ScopedEnv comspec("COMSPEC", c.comspec ? full.c_str() : nullptr);
        CountingTerminal terminal;
        EXPECT_EQ(comspec_run(&terminal, nullptr), c.result);
        EXPECT_EQ(terminal.suspends, c.handovers);
        EXPECT_EQ(terminal.resumes, c.handovers);
    }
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
