/*
 * Drives the error box with scripted keys on a headless screen and inspects it while it is open,
 * since it has closed again by the time wperror returns. The test backend takes its look just
 * before a key read that waits, and leaves what it saw in file-level variables that the tests
 * compare afterwards. The key that closes a box therefore has to be queued before wperror is
 * called. Further tests cover the sink that replaces the box and the texts of the error codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

std::vector<Cell> snapshot() {
    std::vector<Cell> cells;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) cells.push_back(screen_cell(r, c));
    return cells;
}

// What the box looked like while it waited, seen from inside the key read.
struct Seen {
    // Stays -1 when no box was seen, which the sink test relies on.
    int top = -1;  // the row of its top border
    std::string top_line, message_line;
    Cell title{}, message{}, border{};
} seen;

// Not part of the record that SetUp clears, so it means something only after a box has been seen.
int box_left = 0;

// Finds the box by its title, wherever it opened. It runs at each waiting read, so the last look
// is the one kept; with no title on the screen the record stays as it was.
void look_at_the_box() {
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        if (screen_text(r).find("[ Error ]") != std::string::npos) {
            seen.top = r;
            seen.top_line = screen_text(r);
            seen.message_line = screen_text(r + 1);
            // 0xDA is the upper left corner in code page 437, so its column is the box's left
            // edge.
            box_left = static_cast<int>(seen.top_line.find('\xDA'));
            seen.border = screen_cell(r, box_left);
            seen.title = screen_cell(r, static_cast<int>(seen.top_line.find('[')));
            // Two columns in from the edge, past the side border and a blank, stands the first
            // character of the message.
            seen.message = screen_cell(r + 1, box_left + 2);
        }
    }
}

// Errors are waited out by a key; the backend's reads are where the box
// can be looked at.
class LookingBackend : public HeadlessBackend {
  public:
    InputEvent read_input(int timeout_ms) override {
        // The look must come before the read, because the key that the read returns may close the
        // box. A timeout of zero does not wait, so it is passed over.
        if (timeout_ms != 0) look_at_the_box();
        return HeadlessBackend::read_input(timeout_ms);
    }
};

class ErrorBox : public ::testing::Test {
  protected:
    void SetUp() override {
        seen = Seen{};
        kit_reset();
        kit_set_backend(&backend);
    }
    // The kit is reset while the backend is still set, and the pointer is dropped before the
    // backend dies with the fixture.
    void TearDown() override {
        kit_reset();
        kit_set_backend(nullptr);
    }
    LookingBackend backend;
};

TEST_F(ErrorBox, OpensTwoRowsBelowTheCursorOrFourAboveFromRow21On) {
    struct Case {
        int cursor_row, top;
    };
    // Row 20 gives 20 + 2 = 22 and row 21 gives 21 - 4 = 17, so these two cases hold the switch
    // from below to above.
    const Case cases[] = {{0, 2}, {12, 14}, {20, 22}, {21, 17}, {23, 19}, {24, 20}};
    for (const Case& t : cases) {
        kit_reset();
        gotoxy_(t.cursor_row, 33);
        backend.key('x');
        wperror("Unable to open file A:\\PICS.NAM");
        EXPECT_EQ(seen.top, t.top) << "cursor on row " << t.cursor_row;
        int row, col;
        readcur(&row, &col);
        // Row and column are packed into one number, so that row 20, column 33 is compared as
        // 2033.
        EXPECT_EQ(row * 100 + col, t.cursor_row * 100 + 33) << "the cursor comes back";
    }
}

TEST_F(ErrorBox, ShowsTheMessageInYellowOnRedUnderItsTitleSoundsTheBellAndCloses) {
    for (int r = 0; r < SCREEN_ROWS; ++r) screen_put(r, r, Cell{'*', 0x12});
    const auto before = snapshot();
    gotoxy_(5, 0);
    backend.key(KEY_SPACE);
    const std::string message = "Printer definition file not found";
    wperror(message.c_str());

    ASSERT_EQ(seen.top, 7);
    // The 4 are two borders and two blanks: 33 + 4 = 37 columns, and (80 - 37) / 2 puts the left
    // edge in column 21.
    const int width = static_cast<int>(message.size()) + 4;
    EXPECT_EQ(box_left, (SCREEN_COLS - width) / 2) << "centred across the screen";
    EXPECT_EQ(seen.top_line.substr(box_left, width),
              "\xDA" + std::string(13, '\xC4') + "[ Error ]" + std::string(13, '\xC4') + "\xBF");
    EXPECT_EQ(seen.message_line.substr(box_left, width), "\xB3 " + message + " \xB3");
    EXPECT_EQ(seen.border.attr, 0x4F);
    EXPECT_EQ(seen.title.attr, 0x4F);
    // The high digit 4 is the red background; the low digit F is white for border and title, and E
    // is yellow for the message.
    EXPECT_EQ(seen.message.attr, 0x4E);
    EXPECT_EQ(backend.beeps(), 1);
    EXPECT_EQ(backend.pending(), 0u);
    EXPECT_EQ(snapshot(), before) << "everything under the box comes back";
    EXPECT_EQ(wcount(), 0);
}

int hot_key_runs = 0;
std::string seen_under_the_hot_key;

void look_from_the_hot_key() {
    ++hot_key_runs;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        if (screen_text(r).find("[ Error ]") != std::string::npos) seen_under_the_hot_key = "box";
}

// Help works in an error box as in every other key wait: the hot key runs
// over the open box, which then waits on for a key of its own.
TEST_F(ErrorBox, DiscardsTypeAheadAndRunsHotKeysWhileItWaits) {
    hot_key_runs = 0;
    seen_under_the_hot_key.clear();
    setonkey(KEY_F1, look_from_the_hot_key, 0);
    backend.typeahead('a');
    backend.key(KEY_F1);
    backend.key('b');
    backend.key('c');
    wperror("short");
    EXPECT_EQ(hot_key_runs, 1);
    EXPECT_EQ(seen_under_the_hot_key, "box");
    EXPECT_EQ(getxch(), 'c') << "b closed the box, a was type-ahead";
    EXPECT_EQ(backend.overruns(), 0);
    EXPECT_NE(seen.top_line.find("[ Error ]"), std::string::npos);
    // The title's 9 characters and the same 4 extra columns make 13, where the message alone would
    // need 5 + 4 = 9.
    EXPECT_EQ(seen.message_line.substr(box_left, 13), "\xB3 short     \xB3")
        << "the box is never narrower than its title";
}

TEST_F(ErrorBox, AMessageWiderThanTheScreenIsCut) {
    backend.key('x');
    wperror(std::string(100, 'm').c_str());
    EXPECT_EQ(box_left, 0);
    // Of the 80 columns, borders and blanks take 4, which leaves 76 for the text.
    EXPECT_EQ(seen.message_line, "\xB3 " + std::string(76, 'm') + " \xB3");
}

std::vector<std::string> sunk;
void sink_message(const char* message) {
    sunk.push_back(message);
}

// A sink takes the whole message in place of the box: nothing is drawn,
// rung or waited for, and clearing the sink brings the box back.
TEST_F(ErrorBox, ASinkTakesTheMessageInsteadOfTheBox) {
    sunk.clear();
    const auto before = snapshot();
    backend.key('x');
    // An error code is set beforehand so that the check for W_NOERROR below shows that wperror
    // clears it with a sink too.
    set_werrno(W_NOTFOUND);
    // The call returns the sink that was set before: none here, sink_message when it is taken away
    // again.
    EXPECT_EQ(wperror_set_sink(sink_message), nullptr);
    wperror(std::string(100, 'm').c_str());
    EXPECT_EQ(wperror_set_sink(nullptr), sink_message);
    EXPECT_EQ(sunk, std::vector<std::string>{std::string(100, 'm')}) << "not cut";
    EXPECT_EQ(seen.top, -1) << "no box waited";
    EXPECT_EQ(backend.pending(), 1u) << "no key was taken";
    EXPECT_EQ(backend.beeps(), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(werrno(), W_NOERROR);

    // The 'x' queued at the start was not used by the sink, so it now closes this box.
    wperror("again");
    EXPECT_EQ(sunk.size(), 1u);
    EXPECT_NE(seen.message_line.find("again"), std::string::npos) << "the box is back";
}

TEST(ErrorTexts, EveryCodeHasItsText) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {W_NOERROR, "No error"},
        {W_ESCPRESS, "Escape key was pressed"},
        {W_ALLOCERR, "Memory allocation error"},
        {W_NOACTIVE, "No active window"},
        {W_INVCOORD, "Invalid coordinates"},
        {W_NOBORDER, "Window has no border"},
        {W_NOMNUBEG, "No begin of menu specified"},
        {W_HLPSTKUN, "Help stack underflow"},
        {W_DOSERROR, "DOS error"},
    };
    for (const Case& t : cases) EXPECT_STREQ(werrmsg_of(t.code), t.text);
    // The codes from 0 to W_DOSERROR have no gap; 24 and -1 lie outside them and get the fallback
    // text.
    for (int code = 0; code <= W_DOSERROR; ++code) EXPECT_STRNE(werrmsg_of(code), "Unknown error");
    EXPECT_STREQ(werrmsg_of(24), "Unknown error");
    EXPECT_STREQ(werrmsg_of(-1), "Unknown error");
    set_werrno(W_INVBTYPE);
    EXPECT_STREQ(werrmsg(), "Invalid box type");
}

}  // namespace
