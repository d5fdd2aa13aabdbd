// Data-entry forms driven by scripted keys, in a window of the directory
// dialogue's shape with 60-character file-name fields.
#include "kit/form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

// The attribute of the field being edited and that of the others; they must differ for the test of
// the field attributes to tell them apart.
constexpr int EDIT = 0x4F, OTHER = 0x1F;
// A format has one character for each position, so its length is also the width of the field.
const std::string F60(60, 'F');

struct Buffer {
    // 60 characters and the terminator; strncpy copies at most 60, so the last byte stays zero
    // even for a full text.
    char text[61] = {};
    explicit Buffer(const char* initial = "") { std::strncpy(text, initial, 60); }
    // The text without the blanks that pad it to the field.
    std::string trimmed() const {
        std::string s(text);
        // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
        // text is erased.
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

struct Probe {
    int row, col, category;
};
std::vector<Probe> probes;
// Runs as the F9 hot key while the form waits, and notes where the cursor is and which help
// category is current at that point of the script.
void probe() {
    int row, col;
    readcur(&row, &col);
    probes.push_back({row, col, current_help_category()});
}

// Refuses a text holding '#' at the position of the first one, with its
// own message in the error box (which waits for a key).
int checks = 0;
int check_hash(char* text) {
    ++checks;
    const char* hash = std::strchr(text, '#');
    if (!hash) return 0;
    wperror("No hashes, please.");
    // Positions count from 1 because 0 means accepted: "AB#D" has its '#' at index 2 and gives 3.
    return static_cast<int>(hash - text) + 1;
}

// Like the directory check: completes a text with a final backslash.
int add_backslash(char* text) {
    // The text comes padded with blanks, so the end is searched backwards and the backslash takes
    // the place of the first padding blank. A blank text gives n = 0 and is left alone.
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    if (n > 0 && text[n - 1] != '\\') text[n] = '\\';
    return 0;
}

// A key routine for winpkey: it reads the key itself, sets the flag when the form is to end, and
// still returns the key, which winpendkey later reports.
int f10_ends(int* end_flag) {
    int key = getxch();
    *end_flag = key == KEY_F10;
    return key;
}

class Form : public ::testing::Test {
  protected:
    void SetUp() override {
        probes.clear();
        checks = 0;
        // The border takes one cell on each side, so the interior starts at row 8, column 6 and is
        // 72 - 5 - 1 = 66 columns wide. The tests add 8 and 6 to get from form to screen
        // positions.
        wopen(7, 5, 19, 72, BOX_DOUBLE, 0x1F, 0x1F);
        setonkey(KEY_F9, probe, 0);
    }
    HeadlessBackend& keys() { return kit.backend(); }
    // Screen position of an interior cell of the form's window.
    static Probe at(int row, int col, int category) { return {8 + row, 6 + col, category}; }
    HeadlessKit kit;
};

TEST_F(Form, TypingKeepsFileNameCharactersInUpperCase) {
    struct Case {
        int conv;
        std::string typed, stored;
        int beeps;
    };
    // In the second case the 13 characters between the letters are refused, each with a beep and
    // without using up a position, so the 14 letters close up.
    const std::vector<Case> cases = {
        {INP_UPPER, "c:\\ps", "C:\\PS", 0},
        {INP_UPPER, "a*b?c;d,e=f+g<h>i|j/k[l]m\"n", "ABCDEFGHIJKLMN", 13},
        {INP_UPPER, "art clip.{x}$", "ART CLIP.{X}$", 0},
        {INP_ASIS, "Mixed\\Case", "Mixed\\Case", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Buffer buffer;
        // The counter runs on from case to case, so only its growth is compared.
        int beeps = keys().beeps();
        // A form is begun, its fields are defined, and winpread then runs it until it ends; the
        // keys are queued before that call, as it does not return in between.
        winpbeg(EDIT, OTHER);
        winpdef(2, 4, buffer.text, F60.c_str(), c.conv, 1, nullptr, 6);
        keys().type(c.typed);
        keys().key(KEY_ENTER);  // on the last field: completes
        EXPECT_EQ(winpread(), 0);
        EXPECT_EQ(buffer.trimmed(), c.stored);
        EXPECT_EQ(std::strlen(buffer.text), 60u);  // padded to the field
        EXPECT_EQ(keys().beeps() - beeps, c.beeps);
        EXPECT_EQ(winpendkey(), KEY_ENTER);
    }
}

TEST_F(Form, EditingKeys) {
    struct Case {
        const char* what;
        const char* format;
        const char* initial;
        int mode;
        std::vector<int> keys;
        std::string result;
    };
    const int X = char_key('X');
    // Mode 1 starts from the buffer's text with the cursor on its first character, and typing
    // overwrites until Ins is pressed. In a field of 3, typing A, B, C, D gives "ABD", since the
    // cursor stays on the last position and D replaces C. Inserting into a full "ABC" changes
    // nothing, as a character would be pushed out.
    const std::vector<Case> cases = {
        {"End goes past the text", "FFFFFFFFFF", "ABCDEF", 1, {KEY_END, X}, "ABCDEFX"},
        {"overwrite at Home", "FFFFFFFFFF", "ABCDEF", 1, {KEY_HOME, X}, "XBCDEF"},
        {"Ins inserts", "FFFFFFFFFF", "ABCDEF", 1, {KEY_INS, X}, "XABCDEF"},
        {"Ins twice overwrites again", "FFFFFFFFFF", "ABCDEF", 1, {KEY_INS, KEY_INS, X}, "XBCDEF"},
        {"Backspace deletes before the cursor",
         "FFFFFFFFFF",
         "ABCDEF",
         1,
         {KEY_RIGHT, KEY_RIGHT, KEY_BACKSPACE},
         "ACDEF"},
        {"Backspace at the start does nothing",
         "FFFFFFFFFF",
         "ABCDEF",
         1,
         {KEY_BACKSPACE},
         "ABCDEF"},
        {"Del deletes under the cursor",
         "FFFFFFFFFF",
         "ABCDEF",
         1,
         {KEY_RIGHT, KEY_DEL, KEY_LEFT, X},
         "XCDEF"},
        {"Left stops at the start", "FFFFFFFFFF", "ABCDEF", 1, {KEY_LEFT, KEY_LEFT, X}, "XBCDEF"},
        {"Right stops at the end", "FFF", "", 1, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, X}, "  X"},
        {"typing stays on the last position",
         "FFF",
         "",
         1,
         {char_key('A'), char_key('B'), char_key('C'), char_key('D')},
         "ABD"},
        {"nothing falls off the end when inserting", "FFF", "ABC", 1, {KEY_INS, X}, "ABC"},
        {"mode 0 starts blank", "FFFFFF", "OLD", 0, {}, ""},
        {"digits only", "999", "", 1, {char_key('1'), char_key('a'), char_key('2')}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Buffer buffer(c.initial);
        winpbeg(EDIT, OTHER);
        winpdef(0, 0, buffer.text, c.format, INP_UPPER, c.mode, nullptr, 0);
        for (int k : c.keys) keys().key(k);
        keys().key(KEY_ENTER);
        EXPECT_EQ(winpread(), 0);
        EXPECT_EQ(buffer.trimmed(), c.result);
        EXPECT_EQ(keys().overruns(), 0);
    }
}

TEST_F(Form, FieldsShownInTheirAttributes) {
    Buffer one("ONE"), two("TWO");
    // Static, because a lambda that captures nothing converts to a plain function pointer but
    // cannot reach ordinary locals.
    static uint8_t first = 0, second = 0;
    // Takes the place of the fixture's probe on F9. The attributes must be read while the form
    // runs, when one field is being edited and the other is not.
    setonkey(
        KEY_F9,
        [] {
            first = screen_cell(8 + 2, 6 + 4).attr;
            second = screen_cell(8 + 5, 6 + 4).attr;
        },
        0);
    winpbeg(EDIT, OTHER);
    winpdef(2, 4, one.text, F60.c_str(), INP_UPPER, 1, nullptr, 6);
    winpdef(5, 4, two.text, F60.c_str(), INP_UPPER, 1, nullptr, 6);
    keys().keys({KEY_F9, KEY_ESC});
    EXPECT_EQ(winpread(), 1);
    EXPECT_EQ(first, EDIT);
    EXPECT_EQ(second, OTHER);
    EXPECT_EQ(screen_text(8 + 5, 6 + 4, 3), "TWO");
}

// Moving between fields, validating on the way, with each field's help
// category current while it is edited.
TEST_F(Form, MovingBetweenFieldsValidatesTheOneLeft) {
    // Tab runs the check on "AB#D", which returns 3; the cursor goes to column 4 + 3 - 1 = 6, and
    // after the message Del removes the '#', so Down is let through.
    Buffer a("AB#D"), b("OK"), c("FINE");
    winpbeg(EDIT, OTHER);
    winpdef(2, 4, a.text, F60.c_str(), INP_UPPER, 1, check_hash, 5);
    winpdef(5, 4, b.text, F60.c_str(), INP_UPPER, 1, check_hash, 6);
    winpdef(8, 4, c.text, F60.c_str(), INP_UPPER, 1, check_hash, 7);
    keys().keys({KEY_F9,                      // field 1, position 1
                 KEY_TAB, KEY_SPACE, KEY_F9,  // refused, the message read: the cursor on the '#'
                 KEY_DEL, KEY_DOWN, KEY_F9, KEY_ENTER, KEY_F9, KEY_UP, KEY_F9, KEY_SHTAB, KEY_F9,
                 KEY_UP, KEY_F9,  // Up on the first field wraps to the last
                 KEY_ENTER});     // Enter on the last field completes
    EXPECT_EQ(winpread(), 0);
    // One entry for each F9 in the script, in order; the category follows the field even when the
    // move goes backwards or wraps round.
    std::vector<Probe> expected = {at(2, 4, 5), at(2, 6, 5), at(5, 4, 6), at(8, 4, 7),
                                   at(5, 4, 6), at(2, 4, 5), at(8, 4, 7)};
    // Stops here on a wrong count, since the loop would otherwise read past the end of probes.
    ASSERT_EQ(probes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probes[i].row, expected[i].row);
        EXPECT_EQ(probes[i].col, expected[i].col);
        EXPECT_EQ(probes[i].category, expected[i].category);
    }
    EXPECT_EQ(a.trimmed(), "ABD");
    EXPECT_EQ(keys().overruns(), 0);
    // The one window left is the fixture's own.
    EXPECT_EQ(wcount(), 1);  // the error box has gone
}

// The check of all fields starts from the first one, whichever field the key was pressed in. The
// first F10 stops at "BAD#", which the script mends; the second one passes, and the third field
// gets its backslash although the cursor never went there.
TEST_F(Form, F10CompletesAtOnceAfterValidatingEveryField) {
    Buffer a("DIR"), b("BAD#"), c("X");
    winpbeg(EDIT, OTHER);
    winpdef(2, 4, a.text, F60.c_str(), INP_UPPER, 1, check_hash, 6);
    winpdef(5, 4, b.text, F60.c_str(), INP_UPPER, 1, check_hash, 6);
    winpdef(8, 4, c.text, F60.c_str(), INP_UPPER, 1, add_backslash, 6);
    int end_flag = 0;
    // The routine writes to end_flag through this address while the form runs, so the variable
    // must live until winpread returns.
    winpkey(f10_ends, &end_flag);
    // F10 in the first field finds the second refused at position 4.
    keys().keys({KEY_F10, KEY_SPACE, KEY_F9, KEY_DEL, KEY_F10});
    EXPECT_EQ(winpread(), 0);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].row, 8 + 5);
    EXPECT_EQ(probes[0].col, 6 + 4 + 3);
    EXPECT_EQ(winpendkey(), KEY_F10);
    EXPECT_EQ(a.trimmed(), "DIR");
    EXPECT_EQ(b.trimmed(), "BAD");
    EXPECT_EQ(c.trimmed(), "X\\");
}

TEST_F(Form, CtrlEnterCompletesFromAnyField) {
    Buffer a("A"), b("B#");
    winpbeg(EDIT, OTHER);
    winpdef(2, 4, a.text, F60.c_str(), INP_UPPER, 1, nullptr, 6);
    winpdef(5, 4, b.text, F60.c_str(), INP_UPPER, 1, check_hash, 6);
    // 'z' overwrites the "A", and the first Ctrl+Enter is refused by the second field. The space
    // closes the message, Del removes the '#' under the cursor, and the second Ctrl+Enter
    // completes.
    keys().keys(
        {char_key('z'), 0x1C0A, KEY_SPACE, KEY_DEL, 0x1C0A});  // the second field refused once
    EXPECT_EQ(winpread(), 0);
    EXPECT_EQ(winpendkey(), 0x1C0A);
    EXPECT_EQ(a.trimmed(), "Z");
    EXPECT_EQ(b.trimmed(), "B");
}

// Editing works on the form's own copy. Tab has already run the first field's routine on the
// changed text, and still none of it reaches the caller's buffer.
TEST_F(Form, EscLeavesTheBuffersUntouched) {
    Buffer a("C:\\PS\\"), b("");
    winpbeg(EDIT, OTHER);
    winpdef(2, 4, a.text, F60.c_str(), INP_UPPER, 1, add_backslash, 6);
    winpdef(5, 4, b.text, F60.c_str(), INP_UPPER, 1, add_backslash, 6);
    keys().type("xyz");
    keys().keys({KEY_TAB, char_key('q'), KEY_ESC});
    EXPECT_EQ(winpread(), 1);
    EXPECT_EQ(werrno(), W_ESCPRESS);
    EXPECT_EQ(winpendkey(), KEY_ESC);
    // The untrimmed text is compared, so this also shows that Esc does not pad the buffers.
    EXPECT_STREQ(a.text, "C:\\PS\\");
    EXPECT_STREQ(b.text, "");
}

TEST_F(Form, TheRoutineMayCompleteTheText) {
    Buffer a("");
    winpbeg(EDIT, OTHER);
    winpdef(2, 4, a.text, F60.c_str(), INP_UPPER, 1, add_backslash, 6);
    keys().type("c:\\art");
    keys().key(KEY_ENTER);
    EXPECT_EQ(winpread(), 0);
    EXPECT_EQ(a.trimmed(), "C:\\ART\\");
    // What the routine added is drawn as well as stored: 6 typed characters and the backslash make
    // 7.
    EXPECT_EQ(screen_text(8 + 2, 6 + 4, 7), "C:\\ART\\");
}

TEST_F(Form, ClickOnAFieldMovesThere) {
    mssupport(MS_KEYS);
    keys().set_mouse(true);
    Buffer a("ONE"), b("TWO");
    winpbeg(EDIT, OTHER);
    winpdef(2, 4, a.text, F60.c_str(), INP_UPPER, 1, nullptr, 0);
    winpdef(5, 4, b.text, F60.c_str(), INP_UPPER, 1, nullptr, 0);
    // One column right of the field's start is its second character, so 'x' turns "TWO" into
    // "TXO"; Enter then completes, as this is the last field.
    keys().click(8 + 5, 6 + 4 + 1);
    keys().keys({char_key('x'), KEY_ENTER});
    EXPECT_EQ(winpread(), 0);
    EXPECT_EQ(a.trimmed(), "ONE");
    EXPECT_EQ(b.trimmed(), "TXO");
}

// Uses no fixture, since that would open a window and the first check needs none. The steps then
// go on in order from no window to no form to a form without fields.
TEST(FormErrors, DefinitionFailuresGiveTheirCodes) {
    HeadlessKit kit;
    Buffer a;
    EXPECT_EQ(winpbeg(EDIT, OTHER), W_NOACTIVE);
    // winpread returns -1 and leaves the reason in werrno, while winpbeg and winpdef return the
    // code itself.
    EXPECT_EQ(winpread(), -1);
    EXPECT_EQ(werrno(), W_NOFRMBEG);
    EXPECT_EQ(winpdef(0, 0, a.text, "FFF", 0, 1, nullptr, 0), W_NOFRMBEG);
    wopen(7, 5, 12, 72, BOX_DOUBLE, 0x1F, 0x1F);
    ASSERT_EQ(winpbeg(EDIT, OTHER), W_NOERROR);
    EXPECT_EQ(winpdef(0, 0, a.text, "", 0, 1, nullptr, 0), W_INVFORMT);
    EXPECT_EQ(winpdef(0, 0, a.text, "FQF", 0, 1, nullptr, 0), W_INVFORMT);
    // Starting in column 10, 60 positions would end at 70, past the 66 columns inside the border.
    EXPECT_EQ(winpdef(0, 10, a.text, F60.c_str(), 0, 1, nullptr, 0),
              W_INVCOORD);  // 66 columns wide
    // Rows 7 to 12 leave 4 rows inside the border, numbered 0 to 3, so row 4 is already outside.
    EXPECT_EQ(winpdef(4, 0, a.text, "FFF", 0, 1, nullptr, 0), W_INVCOORD);
    // The refused definitions added no field, so the form is begun but empty.
    EXPECT_EQ(winpread(), -1);
    EXPECT_EQ(werrno(), W_NOINPDEF);
}

}  // namespace
