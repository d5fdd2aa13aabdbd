// The help bookkeeping: the definition, the stack of categories and the
// current category, with their results and last-error codes.
#include "kit/helpstack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

// Counts the calls of handler(). It outlives a single test, so SetUp() puts it back to 0 and each
// test can check absolute counts.
int handled = 0;
void handler() {
    ++handled;
}
void opener() {}

int define() {
    return whelpdef("vexalo.hlp", KEY_F1, 0x1F, 0x1E, 0x30, 0x4F, opener, handler);
}

class Help : public ::testing::Test {
  protected:
    void SetUp() override { handled = 0; }
    HeadlessKit kit;
};

TEST_F(Help, EveryOperationBeforeTheDefinitionGives20AndChangesNothing) {
    // Set without a definition, and not 0, so that an operation that reset the category would
    // show.
    set_current_help_category(4);
    const std::vector<std::pair<const char*, std::function<int()>>> operations = {
        {"whelpcat", [] { return whelpcat(9); }},
        {"whelpushc", [] { return whelpushc(1); }},
        {"whelpopc", [] { return whelpopc(); }},
        {"whelpush", [] { return whelpush(); }},
        {"whelpop", [] { return whelpop(); }},
        {"whelpclr", [] { return whelpclr(); }},
        {"whelpdef(null)", [] { return whelpdef(nullptr, 0, 0, 0, 0, 0, nullptr, nullptr); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // Each refused call leaves W_NOHLPREC behind, so without this reset the code of one
        // operation could pass for that of the next.
        set_werrno(W_NOERROR);
        EXPECT_EQ(operation(), W_NOHLPREC);
        EXPECT_EQ(werrno(), W_NOHLPREC);
        EXPECT_EQ(current_help_category(), 4);
        EXPECT_EQ(help_def.stack_top, -1);
    }
}

TEST_F(Help, DefinitionStoresItsArgumentsAndBindsTheHotKey) {
    // whelpdef() stores the attributes already mapped, so the mapping has to be on before
    // define(). With it on, 0x1E is stored as 0x0F and 0x30 as 0x70.
    set_mono_mapping(true);
    whelpushc(3);  // not defined yet: refused
    set_current_help_category(6);
    EXPECT_EQ(define(), W_NOERROR);
    EXPECT_TRUE(help_def.defined);
    EXPECT_EQ(help_def.file, "VEXALO.HLP");
    EXPECT_EQ(help_def.hotkey, KEY_F1);
    EXPECT_EQ(help_def.winattr, mapattr(0x1F));
    EXPECT_EQ(help_def.textattr, 0x0F);  // blue background: light grey on black, intense
    EXPECT_EQ(help_def.selattr, 0x70);   // cyan background: black on light grey
    EXPECT_EQ(help_def.barattr, mapattr(0x4F));
    EXPECT_EQ(help_def.open, opener);
    EXPECT_EQ(help_def.handler, handler);
    EXPECT_EQ(help_def.srow, 3);
    EXPECT_EQ(help_def.ecol, 71);
    EXPECT_EQ(help_def.title, 1);
    EXPECT_EQ(current_help_category(), 6);  // left as it was

    kit.backend().keys({KEY_F1, char_key('x')});
    EXPECT_EQ(getxch(), char_key('x'));  // F1 ran the handler and was consumed
    EXPECT_EQ(handled, 1);

    // Defined again on another key, the old one no longer calls help.
    whelpdef("vexalo.hlp", KEY_F2, 0x1F, 0x1E, 0x30, 0x4F, opener, handler);
    // F1 is a plain key now and comes back from the first read. The second read runs the handler
    // for F2 and goes on to Enter, which takes the count from 1 to 2.
    kit.backend().keys({KEY_F1, KEY_F2, KEY_ENTER});
    EXPECT_EQ(getxch(), KEY_F1);
    EXPECT_EQ(getxch(), KEY_ENTER);
    EXPECT_EQ(handled, 2);
}

// A null handler or a key of 0 is refused with W_ALLOCERR. The first refusal meets no definition
// and leaves none; the second meets the one from define() and must keep its file, its hot key and
// the live binding.
TEST_F(Help, AKeyThatCannotBeRegisteredLeavesHelpAsItWas) {
    EXPECT_EQ(whelpdef("other.hlp", KEY_F1, 1, 2, 3, 4, nullptr, nullptr), W_ALLOCERR);
    EXPECT_EQ(werrno(), W_ALLOCERR);
    EXPECT_FALSE(help_def.defined);
    define();
    EXPECT_EQ(whelpdef("other.hlp", 0, 1, 2, 3, 4, nullptr, handler), W_ALLOCERR);
    EXPECT_EQ(help_def.file, "VEXALO.HLP");
    EXPECT_EQ(help_def.hotkey, KEY_F1);
    kit.backend().keys({KEY_F1, KEY_ENTER});
    EXPECT_EQ(getxch(), KEY_ENTER);
    EXPECT_EQ(handled, 1);
}

TEST_F(Help, RemovingTheDefinitionClearsStackCategoryAndHotKey) {
    define();
    whelpushc(1);
    whelpushc(7);
    set_current_help_category(8);
    EXPECT_EQ(whelpdef(nullptr, 0, 0, 0, 0, 0, nullptr, nullptr), W_NOERROR);
    EXPECT_FALSE(help_def.defined);
    EXPECT_EQ(help_def.stack_top, -1);
    EXPECT_EQ(help_def.file, "");
    EXPECT_EQ(current_help_category(), 0);
    kit.backend().key(KEY_F1);
    EXPECT_EQ(getxch(), KEY_F1);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(whelpcat(5), W_NOHLPREC);

    // Redefined after every colour change, the menu's entry never piles up.
    for (int i = 0; i < 20; ++i) {
        // The first round has nothing to remove, and the result is ignored. Removal empties the
        // stack, so one entry is left at index 0; if entries survived, twenty pushes would end at
        // index 19.
        whelpdef(nullptr, 0, 0, 0, 0, 0, nullptr, nullptr);
        define();
        whelpushc(1);
    }
    EXPECT_EQ(help_def.stack_top, 0);
}

TEST_F(Help, TheStackHoldsTwentyCategories) {
    define();
    EXPECT_EQ(whelpopc(), W_HLPSTKUN);
    EXPECT_EQ(whelpop(), W_HLPSTKUN);
    EXPECT_EQ(werrno(), W_HLPSTKUN);
    for (int i = 1; i <= HELP_STACK_SIZE; ++i) ASSERT_EQ(whelpushc(i), W_NOERROR) << i;
    EXPECT_EQ(whelpushc(99), W_HLPSTKOV);
    set_current_help_category(42);
    EXPECT_EQ(whelpush(), W_HLPSTKOV);
    EXPECT_EQ(werrno(), W_HLPSTKOV);
    // Both refused pushes, 99 and 42, left the full stack alone: index 19 still holds 20, the last
    // value of the loop.
    EXPECT_EQ(help_def.stack_top, 19);
    EXPECT_EQ(help_def.help_stack[19], 20);

    EXPECT_EQ(whelpop(), W_NOERROR);  // the top becomes current
    EXPECT_EQ(current_help_category(), 20);
    EXPECT_EQ(whelpopc(), W_NOERROR);  // removed without becoming current
    EXPECT_EQ(current_help_category(), 20);
    EXPECT_EQ(help_def.stack_top, 17);
    set_current_help_category(5);
    // The two pops took the top from 19 to 17, so this push lands at index 18.
    EXPECT_EQ(whelpush(), W_NOERROR);
    EXPECT_EQ(help_def.help_stack[18], 5);
    EXPECT_EQ(whelpclr(), W_NOERROR);
    EXPECT_EQ(help_def.stack_top, -1);
    EXPECT_EQ(current_help_category(), 0);
}

TEST_F(Help, NearestNonZeroEntryOfTheStack) {
    define();
    EXPECT_EQ(whelp_stack_category(), 0);
    whelpushc(1);
    whelpushc(7);
    // A 0 entry is skipped in the search: with 1, 7, 0 on the stack the answer is 7. The two pops
    // below remove the 0 and the 7, which leaves 1.
    whelpushc(0);
    EXPECT_EQ(whelp_stack_category(), 7);
    whelpopc();
    whelpopc();
    EXPECT_EQ(whelp_stack_category(), 1);
}

TEST_F(Help, WindowsKeepTheirOwnCategory) {
    define();
    EXPECT_EQ(whelpcat(4), W_NOERROR);  // no window: only the current one
    EXPECT_EQ(current_help_category(), 4);
    WINDOW_HANDLE below = wopen(7, 5, 21, 72, BOX_DOUBLE, 0x1F, 0x1F);
    EXPECT_EQ(current_help_category(), 4);  // opening changes nothing
    // With a window open, whelpcat() sets both the current category and the active window's own.
    // set_current_help_category() leaves the window's alone, so activating a window with a
    // category of its own overrides the 13 set below.
    whelpcat(9);
    EXPECT_EQ(wgethelpcat(below), 9);
    WINDOW_HANDLE above = wopen(10, 10, 15, 40, BOX_SINGLE, 0x1F, 0x1F);
    set_current_help_category(13);
    wactiv(below);
    EXPECT_EQ(current_help_category(), 9);
    wactiv(above);  // category 0: the current one stays
    EXPECT_EQ(current_help_category(), 9);
    set_current_help_category(13);
    // Closing the upper window makes the lower one active again, and its stored 9 replaces the 13.
    wclose();
    EXPECT_EQ(current_help_category(), 9);
}

}  // namespace
