// Form Feed and Line Feed from the Print pull-down as a user types them: keys
// typed while a job ends wait for the menu, in order, and Esc behind them
// still gives up a job the printer does not take.
#include <string>

#include "tests/e2e/vexalo_session.h"

namespace {

using e2e::file_bytes;

class PaperFeedE2e : public e2e::VexaloSession {};

TEST_F(PaperFeedE2e, KeysTypedWhileAJobEndsAreReadByTheMenuInOrder) {
    // Each job ends a moment after its bytes, with a mark of its own.
    auto t = start({{"VEXALO_LPT1", "|cat >> jobs.log; sleep 0.2; echo END >> jobs.log"}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Line Feed"));
    t->type("FLF");  // in one write: L and F wait while the form feed's job ends
    const std::string expected = "\fEND\n\r\nEND\n\fEND\n";
    EXPECT_TRUE(t->wait_until([&] { return file_bytes(dir_ / "jobs.log") == expected; },
                              "a form feed, a line feed and a form feed, each its own job"));
    EXPECT_EQ(file_bytes(dir_ / "jobs.log"), expected);
    quit(*t, 'n');
}

TEST_F(PaperFeedE2e, EscBehindOtherKeysGivesUpAJobThePrinterDoesNotTake) {
    auto t = start({{"VEXALO_LPT1", "|exec sleep 300"}});
    t->ch('p');
    ASSERT_TRUE(t->wait_text("Line Feed"));
    t->type("FL");
    t->esc();
    ASSERT_TRUE(t->wait_text("[ Quit Printing? ]"));
    t->ch('s');
    ASSERT_TRUE(t->wait_text("the printer is not taking data, ", 1500));
    t->ch(' ');
    ASSERT_TRUE(t->wait_gone("not taking data"));
    EXPECT_TRUE(t->wait_text("Line Feed")) << "back in the Print pull-down";
    quit(*t, 'n');
}

}  // namespace
