/*
 * Scripts keys, clicks and type-ahead into a headless backend, reads them back with getxch and the
 * calls built on it, and checks both the keys returned and the hot keys that ran. The hot-key
 * functions add numbers to the shared list fired, so one comparison shows which ran and in what
 * order. Keys queued with kbput wait apart from the backend's script and are read before it, which
 * several tests rely on.
 */
#include "kit/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/headless.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

// What the hot-key functions saw, for the tests to check.
std::vector<int> fired;

void hot_a() {
    fired.push_back(1);
}
void hot_b() {
    fired.push_back(2);
}

// Moves and hides the cursor and opens a window over the screen, as help does.
void hot_disturbing() {
    fired.push_back(3);
    gotoxy_(0, 0);
    hidecur();
    setcurshape(1);
    wopen(10, 10, 14, 40, BOX_SINGLE, 7, 7);
    wputs("help");
    wclose();
}

// Like the help window's reference keys: removes itself and queues two keys.
void hot_self_removing() {
    fired.push_back(4);
    // The entry goes while its own function is still running, so the read has to carry on after a
    // hot key that is no longer in the list.
    setonkey(KEY_PGDN, nullptr, 0);
    kbput(KEY_ESC);
    kbput(KEY_PGDN);
}

// A modal prompt inside a hot key, with the hot keys off meanwhile.
void hot_modal() {
    fired.push_back(5);
    // With no list installed, the getxch below returns even this hot key's own code as a plain
    // key. The saved list must go back before returning, or the program would lose its hot keys.
    OnKeyList* saved = chgonkey(nullptr);
    fired.push_back(getxch());
    chgonkey(saved);
}

class Keys : public ::testing::Test {
  protected:
    // The list is a global that outlives each test, so it is emptied before the next one.
    void SetUp() override { fired.clear(); }
    HeadlessKit kit;
    HeadlessBackend& keys() { return kit.backend(); }
};

TEST_F(Keys, HotKeysRunInsideTheReadAndTheKeyIsConsumed) {
    setonkey(KEY_F1, hot_a, 0);
    setonkey(KEY_ALT_X, hot_b, 0);
    // A single getxch takes all four keys: the first three run functions and return nothing, and q
    // ends the read.
    keys().keys({KEY_F1, KEY_ALT_X, KEY_F1, 'q'});
    EXPECT_EQ(getxch(), 'q');
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(keys().overruns(), 0);
}

TEST_F(Keys, APassBackCodeIsReturnedAfterTheFunction) {
    // A third argument other than 0 is what the read returns in place of the hot key; with 0 the
    // read goes on to the next key.
    setonkey(KEY_F2, hot_a, KEY_F10);
    keys().keys({KEY_F2});
    EXPECT_EQ(getxch(), KEY_F10);
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(Keys, ReplacingAndRemovingHotKeys) {
    setonkey(KEY_F1, hot_a, 0);
    setonkey(KEY_F1, hot_b, 0);
    keys().keys({KEY_F1, KEY_F3});
    EXPECT_EQ(getxch(), KEY_F3);
    setonkey(KEY_F1, nullptr, 0);
    keys().keys({KEY_F1});
    EXPECT_EQ(getxch(), KEY_F1);
    setonkey(KEY_F1, hot_a, 0);
    freonkey();
    keys().keys({KEY_F1});
    EXPECT_EQ(getxch(), KEY_F1);
    EXPECT_EQ(fired, std::vector<int>{2});
}

TEST_F(Keys, QueuedKeysComeFirstAndAreNeverHotKeys) {
    setonkey(KEY_F1, hot_a, 0);
    keys().keys({KEY_F1, 'k'});
    // This F1 comes back as a plain key ahead of the scripted one, which runs hot_a only when the
    // third read meets it on the way to k.
    kbput(KEY_F1);
    kbput('x');
    EXPECT_EQ(getxch(), KEY_F1);
    EXPECT_EQ(getxch(), 'x');
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(getxch(), 'k');
    EXPECT_EQ(fired, std::vector<int>{1});
}

TEST_F(Keys, ChgonkeySwapsListsAndGivesThePreviousBack) {
    setonkey(KEY_F1, hot_a, 0);
    OnKeyList* program = chgonkey(nullptr);
    ASSERT_NE(program, nullptr);
    keys().keys({KEY_F1});
    EXPECT_EQ(getxch(), KEY_F1) << "the empty list has no hot keys";
    setonkey(KEY_F1, hot_b, 0);  // a list of the modal screen's own
    keys().keys({KEY_F1, 'a'});
    EXPECT_EQ(getxch(), 'a');
    OnKeyList* modal = chgonkey(program);
    keys().keys({KEY_F1, 'b'});
    EXPECT_EQ(getxch(), 'b');
    // Each swap hands back the list that was installed, so hot_b answers F1 again here and fired
    // ends as 2, 1, 2.
    EXPECT_EQ(chgonkey(modal), program);
    keys().keys({KEY_F1, 'c'});
    EXPECT_EQ(getxch(), 'c');
    EXPECT_EQ(fired, (std::vector<int>{2, 1, 2}));
    freonkey();
    EXPECT_EQ(chgonkey(program), nullptr) << "an emptied list is handed out as none";
}

TEST_F(Keys, CursorPositionShapeAndVisibilitySurviveAHotKey) {
    setonkey(KEY_F1, hot_disturbing, 0);
    ASSERT_NE(wopen(2, 2, 8, 30, BOX_SINGLE, 7, 7), 0);
    wgotoxy(3, 4);
    showcur();
    // This cell lies inside the window hot_disturbing opens, so it shows whether closing that
    // window restored the screen.
    const Cell before = screen_cell(12, 20);
    keys().keys({KEY_F1, 'z'});
    EXPECT_EQ(getxch(), 'z');
    int row, col;
    readcur(&row, &col);
    // The window's corner is at 2, 2 and its border takes one cell, so wgotoxy(3, 4) lands on row
    // 2+1+3 = 6 and column 2+1+4 = 7.
    EXPECT_EQ(row * 100 + col, 6 * 100 + 7);
    EXPECT_TRUE(cursor_visible());
    EXPECT_EQ(curshape(), 0);
    EXPECT_EQ(screen_cell(12, 20), before);
    EXPECT_EQ(fired, std::vector<int>{3});
}

TEST_F(Keys, AHotKeyMayRemoveItselfAndQueueKeys) {
    setonkey(KEY_PGDN, hot_self_removing, 0);
    keys().keys({KEY_PGDN, KEY_PGDN});
    EXPECT_EQ(getxch(), KEY_ESC);
    EXPECT_EQ(getxch(), KEY_PGDN);
    EXPECT_EQ(getxch(), KEY_PGDN) << "the hot key is gone";
    EXPECT_EQ(fired, std::vector<int>{4});
}

TEST_F(Keys, HotKeysFireInsideWgetchfAndWaitkey) {
    setonkey(KEY_F1, hot_modal, 0);
    ASSERT_NE(wopen(5, 5, 9, 40, BOX_SINGLE, 7, 0x1E), 0);
    // The first F1 starts hot_modal, which reads the second; only n reaches wgetchf, which returns
    // it in upper case.
    keys().keys({KEY_F1, KEY_F1, 'n'});
    EXPECT_EQ(wgetchf("YN", 'Y'), 'N');
    EXPECT_EQ(fired, (std::vector<int>{5, KEY_F1})) << "F1 inside the hot key is a plain key";
    fired.clear();
    keys().keys({KEY_F1, 'x', KEY_SPACE});
    EXPECT_EQ(waitkey(), KEY_SPACE);
    EXPECT_EQ(fired, (std::vector<int>{5, 'x'}));
}

TEST_F(Keys, WgetchfReadsOneOfItsLetters) {
    struct Case {
        std::vector<int> keys;
        bool esc_checking;
        int result, error;
    };
    // Enter picks the default and letters outside the set are skipped. Esc ends the read with 0
    // only while Esc checking is on; otherwise it is skipped too.
    const Case cases[] = {
        {{'y'}, true, 'Y', W_NOERROR},       {{'N'}, true, 'N', W_NOERROR},
        {{KEY_ENTER}, true, 'Y', W_NOERROR}, {{'q', KEY_F3, '1', 'n'}, true, 'N', W_NOERROR},
        {{KEY_ESC}, true, 0, W_ESCPRESS},    {{KEY_ESC, 'y'}, false, 'Y', W_NOERROR},
    };
    for (const Case& t : cases) {
        // This kit hides the fixture's, so every case starts with its own script; keys() would
        // still reach the outer one.
        HeadlessKit kit;
        ASSERT_NE(wopen(5, 5, 9, 40, BOX_SINGLE, 7, 0x1E), 0);
        // The backspace puts the cursor back on the default Y, so the echo overwrites it. Text
        // starts at column 6 and "Sure? " takes six cells, hence the check at column 12.
        wprintf("Sure? \033A%cY\b", 0x1F);
        setescchk(t.esc_checking);
        for (int key : t.keys) kit.backend().key(key);
        EXPECT_EQ(wgetchf("yn", 'y'), t.result) << t.keys.front();
        EXPECT_EQ(werrno(), t.error) << t.keys.front();
        EXPECT_EQ(kit.backend().pending(), 0u);
        const Cell echo = screen_cell(6, 12);
        EXPECT_EQ(echo, (Cell{static_cast<uint8_t>(t.result ? t.result : 'Y'), 0x1F}))
            << "the letter read is echoed over the default";
    }
}

TEST_F(Keys, KbmhitSeesWaitingInputAndConsumesNothing) {
    EXPECT_EQ(kbmhit(), 0);
    keys().key('a');
    EXPECT_EQ(kbmhit(), 0) << "a key the user has not typed yet";
    keys().typeahead('b');
    EXPECT_EQ(getxch(), 'a');
    EXPECT_NE(kbmhit(), 0);
    EXPECT_NE(kbmhit(), 0);
    EXPECT_EQ(getxch(), 'b');
    kbput('q');
    EXPECT_NE(kbmhit(), 0);
    EXPECT_EQ(getxch(), 'q');
    EXPECT_EQ(kbmhit(), 0);
    // The 2 keeps the key unseen for two polls, and the third finds it.
    keys().typeahead('c', 2);  // typed while the program polls
    EXPECT_EQ(kbmhit(), 0);
    EXPECT_EQ(kbmhit(), 0);
    EXPECT_NE(kbmhit(), 0);
    EXPECT_EQ(getxch(), 'c');
    EXPECT_EQ(keys().overruns(), 0);
}

TEST_F(Keys, WaitkeyDiscardsTypeAheadButKeepsTheKitsQueue) {
    keys().typeahead('a');
    keys().typeahead('b');
    ASSERT_NE(kbmhit(), 0);  // 'a' is in the look-ahead now
    keys().key('c');
    // Both the looked-ahead a and the waiting b are dropped; c counts as typed only once the read
    // waits for it.
    EXPECT_EQ(waitkey(), 'c');
    kbput('q');
    keys().typeahead('d');
    keys().key('e');
    EXPECT_EQ(waitkey(), 'q');
    EXPECT_EQ(getxch(), 'e') << "d was type-ahead";
    kbput('r');
    keys().typeahead('f');
    keys().key('g');
    // Unlike waitkey, this empties the kit's own queue as well, so r goes along with f.
    kbclear();
    EXPECT_EQ(getxch(), 'g');
}

TEST_F(Keys, AHoldLeavesTheWantedKeyAloneAndGivesTheOthersBackInOrder) {
    const int wanted[] = {KEY_ESC, KEY_ALT_X};
    kbput('q');
    for (const int key : {int('a'), KEY_ALT_X, int('b'), KEY_ESC}) keys().typeahead(key);
    {
        // Alt-X is found first because it was typed before Esc; the order of the wanted array does
        // not matter.
        const TypeAheadHold hold(wanted, 2);
        ASSERT_TRUE(hold.found());
        EXPECT_EQ(getxch(), KEY_ALT_X) << "the first wanted key, alone";
        EXPECT_EQ(kbmhit(), 0);
        keys().typeahead('c');  // typed meanwhile
    }
    // Esc was wanted but not first, so it returns in its typed place, and c, typed during the
    // hold, follows the keys given back.
    for (const int key : {int('q'), int('a'), int('b'), KEY_ESC, int('c')})
        EXPECT_EQ(getxch(), key);

    keys().typeahead('d');
    {
        const TypeAheadHold hold(wanted, 2);
        EXPECT_FALSE(hold.found());
    }
    EXPECT_EQ(getxch(), 'd') << "nothing wanted: every key stays";
    EXPECT_EQ(keys().overruns(), 0);
}

TEST_F(Keys, ClicksReadAsEnterAndEscWhileTheMouseActsAsKeys) {
    keys().click(3, 4, 1);
    keys().key('a');
    EXPECT_EQ(getxch(), 'a') << "without MS_KEYS a click is nothing";
    EXPECT_FALSE(last_key_was_click(nullptr));
    mssupport(MS_KEYS | MS_CURS);
    EXPECT_EQ(msmode(), 3);
    keys().click(3, 4, 1);
    // Button 1 reads as Enter and button 3 as Esc.
    keys().click(7, 9, 3);
    keys().click(1, 1, 2);
    keys().key('z');
    MouseClick click{};
    EXPECT_EQ(getxch(), KEY_ENTER);
    ASSERT_TRUE(last_key_was_click(&click));
    EXPECT_EQ(click.row * 100 + click.col, 304);
    EXPECT_EQ(getxch(), KEY_ESC);
    ASSERT_TRUE(last_key_was_click(&click));
    EXPECT_EQ(click.button, 3);
    EXPECT_EQ(getxch(), 'z') << "the middle button means nothing";
    EXPECT_FALSE(last_key_was_click(&click));
}

TEST_F(Keys, MouseBookkeeping) {
    EXPECT_EQ(msinit(), 0);
    keys().set_mouse(true);
    EXPECT_EQ(msinit(), 1);
    msshowcur();
    EXPECT_TRUE(mscursor_shown());
    mshidecur();
    EXPECT_FALSE(mscursor_shown());
}

TEST_F(Keys, KeyCodesOfCharacters) {
    struct Case {
        int code, expected;
    };
    // The low byte holds the character and the high byte the key: y and Y share 0x15 and differ in
    // 0x79 and 0x59. Alt codes have a zero low byte and ignore case, and alt_key gives 0 for the
    // digit 1.
    const Case cases[] = {
        {alt_key('x'), KEY_ALT_X}, {alt_key('X'), KEY_ALT_X},   {alt_key('q'), 0x1000},
        {alt_key('m'), 0x3200},    {alt_key('1'), 0},           {char_key('y'), 0x1579},
        {char_key('Y'), 0x1559},   {char_key(' '), KEY_SPACE},  {char_key('\r'), KEY_ENTER},
        {char_key('\t'), KEY_TAB}, {char_key('\x1b'), KEY_ESC}, {char_key('0'), 0x0B30},
        {char_key('?'), 0x353F},   {char_key('\x03'), 0x2E03},
    };
    for (const Case& t : cases) EXPECT_EQ(t.code, t.expected) << std::hex << t.expected;
}

TEST_F(Keys, TheScriptRunningDryReadsAsEscAndIsCounted) {
    // An Esc can therefore come from an empty script, which is why other tests also check that
    // overruns is 0.
    EXPECT_EQ(getxch(), KEY_ESC);
    EXPECT_EQ(keys().overruns(), 1);
}

}  // namespace
