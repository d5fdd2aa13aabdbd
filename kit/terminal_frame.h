// The frames of a UTF-8 terminal, made by the kit itself: the changed cells
// in runs, an attribute sent only where it changes, the cursor last, the
// whole frame in one buffer that goes out in one write. curses keeps the
// terminal's modes and reads its keys; on this path it draws nothing.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "kit/screen.h"
#include "kit/terminal.h"
#include "kit/terminal_rendition.h"

// Synchronized output: a terminal that knows it shows a frame whole instead
// of tearing it; the others ignore the mode. (The end-to-end tests read the
// screen only between frames.)
constexpr const char* FRAME_BEGIN = "\033[?2026h";
constexpr const char* FRAME_END = "\033[?2026l";

// The terminal's strings a frame is made of (its terminfo entry).
struct FrameStrings {
    // Copies, the parameterised ones (cup, setaf, setab, ech) as well; empty
    // where the terminal has none.
    std::string cup;  // cursor address
    std::string setaf, setab;
    std::string ech;  // erases characters
    std::string el;   // erases to the end of the line
    std::string clear, sgr0, bold, blink, reverse;
    std::string civis, cnorm, cvvis;
    std::string rmam, smam;              // automatic margins off and on
    std::string frame_begin, frame_end;  // synchronized output, where known
    attr_t colour_cancels = 0;           // attributes colours cancel
    bool move_in_standout = true;
    bool erases_in_colour = false;  // an erased cell takes the colours set (bce)
    bool wraps_at_corner = false;   // the bottom-right cell scrolls the screen
};

// Reads the strings of the terminal curses has set up. False when frames
// cannot be made of them: no cursor address, no way to clear or to reset
// attributes, or a colour mode without the colour strings.
bool frame_strings_read(TerminalBackend::ColorMode mode, FrameStrings* s);

// The shape the cursor is shown in: hidden, normal, very visible (a block).
// Numbered as curs_set numbers them.
enum class CursorShape { HIDDEN = 0, NORMAL = 1, BLOCK = 2, UNKNOWN = -1 };

class FrameWriter {
  public:
    FrameWriter(FrameStrings strings, TerminalBackend::ColorMode mode)
        : s_(std::move(strings)), mode_(mode) {}
    // Starts a frame; a whole one clears the screen first, in the colours
    // curses gives a blank (light grey on black).
    void begin(bool whole);
    // n cells from (row, col) on one row; rows and columns are the
    // terminal's, of which it has term_rows x term_cols.
    void cells(int row, int col, const Cell* run, int n, int term_rows, int term_cols);
    // Plain text in the normal attributes, cut at the terminal's width.
    void text(int row, int col, const std::string& s, int term_cols);
    void cursor(int row, int col, CursorShape shape);
    // Ends the frame with the attributes reset and gives its bytes.
    std::string finish();
    // Before another program has the terminal: the bytes that show the
    // cursor as it normally is. The next frame sends the shape again.
    std::string release_cursor();

  private:
    // Erases the n blank cells from col on in one sequence where the
    // terminal can; false where they must be written.
    bool erase(int col, int n, Cell blank, int term_cols);
    void put(int row, int col, Cell cell, int term_rows, int term_cols);
    void move(int row, int col);
    void pen(const Rendition& r);
    void colour(bool foreground, short want);

    const FrameStrings s_;
    TerminalBackend::ColorMode mode_;
    std::string out_;
    Rendition pen_;  // what the terminal draws with now
    CursorShape shape_ = CursorShape::UNKNOWN;
    // Each colour's string, made from setaf or setab when first needed.
    std::array<std::string, 16> colour_strings_[2];
};

// Writes the whole buffer to standard output, through interruptions.
void frame_write(const std::string& bytes);
