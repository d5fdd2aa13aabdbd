/*
 * Checks how KeyDecoder turns terminal input, characters and curses key codes mixed, into the BIOS
 * key codes the kit works with. The decoder keeps state: after an ESC it holds its answer back
 * until more input or a timeout settles what the ESC meant. The tests therefore feed input, let
 * the delay pass if the case asks for it, and then drain the finished keys. A large table covers
 * the translations, and two smaller tests cover run-time keys, clearing and agreement with the
 * kit's own key codes.
 */
#include "kit/keydecode.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/terminal_curses.h"
// After curses: keys.h reuses the names curses defines as macros.
#include "kit/keys.h"

namespace {

// Takes a Unicode code point, not a CP437 byte: U+00E9 goes in and 0x0082 comes out.
TermInput C(int code_point) {
    return {TermInput::CHAR, code_point};
}
// The kind has to travel with the number, since both kinds are plain ints. C(13) and
// K(CURSES_KEY_ENTER) are different inputs that both decode to KEY_ENTER.
TermInput K(int curses_code) {
    return {TermInput::KEY, curses_code};
}
constexpr int ESC = 0x1B;

// Works on the caller's decoder, so an unfinished sequence or learned keys carry over to the next
// call. The timeout comes once, after the whole input; for ESC ESC that one call must still yield
// two Esc keys.
std::vector<int> decode(KeyDecoder& d, const std::vector<TermInput>& input, bool then_timeout) {
    for (const TermInput& in : input) d.feed(in);
    if (then_timeout) d.timeout();
    std::vector<int> keys;
    for (int k; d.next(&k);) keys.push_back(k);
    return keys;
}

struct Case {
    const char* name;
    std::vector<TermInput> input;
    bool then_timeout;  // the escape delay passed after the input
    // In order of arrival; empty when the input must be swallowed without a key.
    std::vector<int> keys;
};

// A code holds the scan code in the high byte and the character in the low one: 'a' is 0x1E61, and
// F11, which has no character, is 0x8500. A letter that has a CP437 byte but no key gets scan code
// 0. Function keys count on in steps of twelve per modifier, so Ctrl-F10 is 24 + 10 = F34 and
// Alt-F2 is 48 + 2 = F50.
TEST(KeyDecoder, TerminalInputToBiosCodes) {
    // An unknown sequence is eaten up to its final byte, so none of it leaks out as typed text. On
    // a timeout ESC [ alone becomes Alt-[, but once a parameter has followed, as in ESC [ 2,
    // nothing comes out. In the xterm forms the second parameter is the modifier: 2 is Shift, 3
    // Alt and 5 Ctrl, so ESC [ 1 ; 5 D is Ctrl-Left. Numbers 16 and 22 are gaps, hence eight
    // sequences but six keys in the VT function key case.
    const Case cases[] = {
        {"F1", {K(KEY_F(1))}, false, {KEY_F1}},
        {"F10", {K(KEY_F(10))}, false, {KEY_F10}},
        {"F11 F12", {K(KEY_F(11)), K(KEY_F(12))}, false, {0x8500, 0x8600}},
        {"Shift-F1 is xterm's F13", {K(KEY_F(13))}, false, {0x5400}},
        {"Ctrl-F10 is F34", {K(KEY_F(34))}, false, {0x6700}},
        {"Alt-F2 is F50", {K(KEY_F(50))}, false, {0x6900}},
        {"unknown function key", {K(KEY_F(40))}, false, {}},
        {"arrows",
         {K(CURSES_KEY_UP), K(CURSES_KEY_DOWN), K(CURSES_KEY_LEFT), K(CURSES_KEY_RIGHT)},
         false,
         {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}},
        {"Home End PgUp PgDn Ins Del",
         {K(CURSES_KEY_HOME), K(CURSES_KEY_END), K(KEY_PPAGE), K(KEY_NPAGE), K(KEY_IC), K(KEY_DC)},
         false,
         {KEY_HOME, KEY_END, KEY_PGUP, KEY_PGDN, KEY_INS, KEY_DEL}},
        {"Home as Find", {K(KEY_FIND), K(KEY_SELECT)}, false, {KEY_HOME, KEY_END}},
        {"Shift-Tab", {K(KEY_BTAB)}, false, {KEY_SHTAB}},
        {"Tab Enter", {C(9), C(13)}, false, {KEY_TAB, KEY_ENTER}},
        {"keypad Enter", {K(CURSES_KEY_ENTER)}, false, {KEY_ENTER}},
        {"Ctrl-Enter", {C(10)}, false, {0x1C0A}},
        {"Backspace in all its forms",
         {C(0x7F), C(0x08), K(CURSES_KEY_BACKSPACE)},
         false,
         {KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE}},
        {"Ctrl-letters", {C(0x01), C(0x18), C(0x1A)}, false, {0x1E01, 0x2D18, 0x2C1A}},
        {"printable",
         {C('a'), C('A'), C('1'), C(' '), C('~')},
         false,
         {0x1E61, 0x1E41, 0x0231, KEY_SPACE, 0x297E}},
        {"CP437 letter", {C(U'é')}, false, {0x0082}},
        {"no PC glyph", {C(U'中'), C('x')}, false, {0x2D78}},
        {"Alt-X", {C(ESC), C('x')}, false, {KEY_ALT_X}},
        {"Alt-Shift-X", {C(ESC), C('X')}, false, {KEY_ALT_X}},
        {"Alt-digits",
         {C(ESC), C('1'), C(ESC), C('0'), C(ESC), C('=')},
         false,
         {0x7800, 0x8100, 0x8300}},
        {"Alt-Enter Alt-Backspace", {C(ESC), C(13), C(ESC), C(0x7F)}, false, {0x1C00, 0x0E00}},
        {"Alt-F1 as ESC prefix", {C(ESC), K(KEY_F(1))}, false, {0x6800}},
        {"Alt-Up as ESC prefix", {C(ESC), K(CURSES_KEY_UP)}, false, {0x9800}},
        {"ESC waits for what follows", {C(ESC)}, false, {}},
        {"lone Esc", {C(ESC)}, true, {KEY_ESC}},
        {"Esc twice", {C(ESC), C(ESC)}, true, {KEY_ESC, KEY_ESC}},
        {"unknown CSI dropped whole",
         {C(ESC), C('['), C('1'), C(';'), C('5'), C('X'), C('a')},
         false,
         {0x1E61}},
        {"unknown SS3 dropped", {C(ESC), C('O'), C('j'), C('b')}, false, {0x3062}},
        {"Alt-[ is ESC [ alone", {C(ESC), C('[')}, true, {0x1A00}},
        {"Alt-O is ESC O alone", {C(ESC), C('O')}, true, {0x1800}},
        {"a broken-off CSI", {C(ESC), C('['), C('2'), K(KEY_F(1))}, false, {KEY_F1}},
        {"a CSI cut short by time", {C(ESC), C('['), C('2')}, true, {}},
        {"CSI broken by ESC", {C(ESC), C('['), C(ESC), C('x')}, false, {KEY_ALT_X}},
        // Sequences of another terminal type than TERM names (a multiplexer,
        // the Linux console): curses hands them over byte by byte.
        {"VT Home End Ins Del PgUp PgDn",
         {C(ESC), C('['), C('1'), C('~'), C(ESC), C('['), C('4'), C('~'), C(ESC), C('['), C('2'),
          C('~'), C(ESC), C('['), C('3'), C('~'), C(ESC), C('['), C('5'), C('~'), C(ESC), C('['),
          C('6'), C('~'), C(ESC), C('['), C('7'), C('~'), C(ESC), C('['), C('8'), C('~')},
         false,
         {KEY_HOME, KEY_END, KEY_INS, KEY_DEL, KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END}},
        {"VT F1 F5 F6 F10 F11 F12 and the gaps",
         {C(ESC), C('['), C('1'), C('1'), C('~'), C(ESC), C('['), C('1'), C('5'), C('~'),
          C(ESC), C('['), C('1'), C('7'), C('~'), C(ESC), C('['), C('2'), C('1'), C('~'),
          C(ESC), C('['), C('2'), C('3'), C('~'), C(ESC), C('['), C('2'), C('4'), C('~'),
          C(ESC), C('['), C('1'), C('6'), C('~'), C(ESC), C('['), C('2'), C('2'), C('~')},
         false,
         {KEY_F1, KEY_F5, KEY_F6, KEY_F10, 0x8500, 0x8600}},
        {"CSI and SS3 cursor keys, Home, End, F1-F4, Shift-Tab",
         {C(ESC), C('['), C('A'), C(ESC), C('O'), C('D'), C(ESC), C('['), C('H'), C(ESC), C('O'),
          C('F'), C(ESC), C('O'), C('P'), C(ESC), C('O'), C('S'), C(ESC), C('['), C('Z')},
         false,
         {KEY_UP, KEY_LEFT, KEY_HOME, KEY_END, KEY_F1, KEY_F4, KEY_SHTAB}},
        {"xterm modifiers: Ctrl-Left, Alt-Up, Shift-End, Ctrl-Del, Shift-F1, Alt-F10",
         {C(ESC), C('['), C('1'), C(';'), C('5'), C('D'), C(ESC), C('['), C('1'), C(';'),
          C('3'), C('A'), C(ESC), C('['), C('1'), C(';'), C('2'), C('F'), C(ESC), C('['),
          C('3'), C(';'), C('5'), C('~'), C(ESC), C('['), C('1'), C(';'), C('2'), C('P'),
          C(ESC), C('['), C('2'), C('1'), C(';'), C('3'), C('~')},
         false,
         {0x7300, 0x9800, KEY_END, 0x9300, 0x5400, 0x7100}},
        {"Linux console F1 F5",
         {C(ESC), C('['), C('['), C('A'), C(ESC), C('['), C('['), C('E')},
         false,
         {KEY_F1, KEY_F5}},
        {"odd parameters dropped",
         {C(ESC), C('['), C('?'), C('1'), C('~'), C(ESC), C('['), C('2'), C('A'), C(ESC), C('['),
          C(';'), C('~'), C('a')},
         false,
         {0x1E61}},
    };
    for (const Case& c : cases) {
        // A fresh decoder for each case keeps a pending ESC from spilling into the next.
        KeyDecoder d;
        EXPECT_EQ(decode(d, c.input, c.then_timeout), c.keys) << c.name;
        // One case ends on an undecided ESC; after the others the decoder must be at rest. The
        // std::string makes this compare the text and not the pointers.
        EXPECT_EQ(d.waiting(), c.name == std::string("ESC waits for what follows")) << c.name;
    }
}

TEST(KeyDecoder, LearnedKeysAndClearing) {
    KeyDecoder d;
    const int ctrl_left = KEY_MAX + 7;  // codes curses assigns at run time
    d.add_key(ctrl_left, 0x7300);
    // A learned key keeps its code after an ESC prefix, and the ESC itself is swallowed. Compare
    // Up, which turns into Alt-Up in the table.
    EXPECT_EQ(decode(d, {K(ctrl_left), C(ESC), K(ctrl_left)}, false),
              (std::vector<int>{0x7300, 0x7300}));
    EXPECT_EQ(decode(d, {K(KEY_MAX + 8)}, false), std::vector<int>{});

    d.feed(C('a'));
    d.feed(C(ESC));
    // Must drop both the finished 'a' and the pending ESC. Otherwise the read below would give 'a'
    // first and turn the 'b' into Alt-B.
    d.clear();
    EXPECT_FALSE(d.waiting());
    EXPECT_EQ(decode(d, {C('b')}, false), std::vector<int>{0x3062});
}

// The terminal gives printable characters and Alt-letters the codes the
// kit's own char_key and alt_key give them (the headless backend's keys).
TEST(KeyDecoder, AgreesWithTheKitsKeyCodes) {
    for (int c = 0x20; c < 0x7F; ++c) {
        EXPECT_EQ(bios_of_char(c), char_key(static_cast<char>(c))) << "character " << c;
    }
    for (int c : {1, 9, 13, 27, 26}) {
        EXPECT_EQ(bios_of_char(c), char_key(static_cast<char>(c))) << "control " << c;
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        EXPECT_EQ(bios_of_alt_char(c), alt_key(c)) << c;
        // c - 32 is the capital letter; Alt codes make no difference between the cases.
        EXPECT_EQ(bios_of_alt_char(c - 32), alt_key(c)) << c;
    }
}

}  // namespace
