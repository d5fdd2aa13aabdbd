// "Is this information correct?" as the data-entry dialogues ask it: the text
// cursor shows on the answer's "Y", and is hidden again once the dialogue
// has returned to the menu.
#include <functional>
#include <string>

#include "tests/e2e/vexalo_session.h"

namespace {

using e2e::Terminal;

class QuestionCursorE2e : public e2e::VexaloSession {};

TEST_F(QuestionCursorE2e, TheCursorShowsOnTheAnswerOfEveryDialogueThatAsks) {
    struct Case {
        const char* dialogue;
        std::function<void(Terminal&)> reach;  // from the menu to the question
        const char* gone;                      // the dialogue's title, gone after Y
    };
    const Case cases[] = {
        {"Config, Directories",
         [](Terminal& t) {
             t.ch('c');
             ASSERT_TRUE(t.wait_text("Directories"));
             t.ch('d');
             ASSERT_TRUE(t.wait_text("[ Specify Directories ]"));
             t.type("\r\r\r");  // Enter on the last field completes the form
         },
         "[ Specify Directories ]"},
        {"(New Dir) in a library list",
         [](Terminal& t) {
             t.ch('p');
             ASSERT_TRUE(t.wait_text("Print Shop(tm) Library(s)"));
             t.ch('s');
             ASSERT_TRUE(t.wait_text("[ Select Library ]"));
             t.key(VTERM_KEY_ENTER);
             ASSERT_TRUE(t.wait_text("[ Specify Directory ]"));
             t.key(VTERM_KEY_ENTER);
         },
         "[ Specify Directory ]"},
        {"Config, Printer selection",
         [](Terminal& t) {
             t.ch('c');
             ASSERT_TRUE(t.wait_text("Printer selection"));
             t.ch('p');
             ASSERT_TRUE(t.wait_text("[ Use Arrows To Move To Printer"));
             t.key(VTERM_KEY_ENTER);
         },
         "[ Use Arrows To Move To Printer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogue);
        auto t = start();
        c.reach(*t);
        ASSERT_TRUE(t->wait_text_at(6, 25, " Is this information correct? Y"));
        EXPECT_TRUE(t->wait_until([&] { return t->cursor_visible(); }, "the cursor shown"));
        EXPECT_TRUE(t->wait_cursor(6, 55)) << "on the Y";
        t->ch('y');
        ASSERT_TRUE(t->wait_gone(c.gone));
        EXPECT_TRUE(t->wait_until([&] { return !t->cursor_visible(); }, "the cursor hidden"));
        t->alt('x');
        ASSERT_TRUE(t->wait_text("Quit Vexalo, are you sure?"));
        t->ch('y');
        ASSERT_TRUE(t->wait_text("Do you want to save your configuration changes?"));
        t->ch('n');
        ASSERT_TRUE(t->wait_exit());
    }
}

}  // namespace
