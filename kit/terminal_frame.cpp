/*
 * Turns runs of screen cells into one buffer of terminal sequences and UTF-8 text, and writes that
 * buffer to standard output. frame_strings_read takes the sequences from terminfo; a FrameWriter
 * then goes through begin, the drawing calls, cursor and finish in that order, and frame_write
 * sends the result. Between calls the writer remembers the colours and attributes the terminal
 * draws with (pen_) and the cursor's shape (shape_), so it sends only differences. Wherever sgr0
 * is sent, pen_ must be reset with it, or later cells come out in the wrong colours.
 */
#include "kit/terminal_frame.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "base/cp437.h"
#include "kit/terminal_restore.h"

namespace {

// A terminal's string without its delays ($<5>, $<2*/>): curses would wait
// or send pad characters for them, and a terminal shows them as text.
std::string without_delays(const char* s) {
    std::string out;
    for (const char* p = s; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* q = p + 2;
            bool digits = false;
            for (; std::isdigit(static_cast<unsigned char>(*q)) || *q == '.'; ++q)
                digits = digits || *q != '.';
            while (*q == '*' || *q == '/') ++q;
            // Only a delay with a digit in it is dropped: in "$<5/>" q stops on the '>' and the
            // loop's ++p steps past it, while "$<>" is kept as text.
            if (digits && *q == '>') {
                p = q;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// A parameterised string as the entry has it: its delays go after tiparm.
std::string raw_cap(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    // tigetstr gives null for a string the terminal lacks and -1 for a name that is no string
    // capability; both become empty.
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    return s;
}

std::string string_cap(const char* name) {
    return without_delays(raw_cap(name).c_str());
}

bool flag_cap(const char* name) {
    return tigetflag(const_cast<char*>(name)) > 0;
}

// colour_cancels numbers the attributes as terminfo does: reverse 2,
// blink 3, bold 5 (the others are not drawn here).
attr_t no_color_attrs() {
    const int ncv = tigetnum(const_cast<char*>("ncv"));
    // An absent number comes back negative, with nearly all bits set, and would seem to cancel
    // every attribute. A value of 36 (4 + 32) cancels reverse and bold.
    if (ncv <= 0) return 0;
    attr_t attrs = 0;
    if (ncv & 1 << 2) attrs |= A_REVERSE;
    if (ncv & 1 << 3) attrs |= A_BLINK;
    if (ncv & 1 << 5) attrs |= A_BOLD;
    return attrs;
}

// Capabilities that take one number ignore b. Delays are cut from the expanded string, which is
// copied before the next tiparm call can reuse its buffer.
void append_param(std::string& out, const std::string& cap, int a, int b = 0) {
    const char* s = tiparm(cap.c_str(), a, b);
    if (s != nullptr) out += without_delays(s);
}

}  // namespace

bool frame_strings_read(TerminalBackend::ColorMode mode, FrameStrings* s) {
    s->cup = raw_cap("cup");
    s->clear = string_cap("clear");
    s->sgr0 = string_cap("sgr0");
    if (s->cup.empty() || s->clear.empty() || s->sgr0.empty()) return false;
    if (mode != TerminalBackend::MONO) {
        s->setaf = raw_cap("setaf");
        s->setab = raw_cap("setab");
        if (s->setaf.empty() || s->setab.empty()) return false;
    }
    s->bold = string_cap("bold");
    s->blink = string_cap("blink");
    s->reverse = string_cap("rev");
    s->civis = string_cap("civis");
    s->cnorm = string_cap("cnorm");
    s->cvvis = string_cap("cvvis");
    // A terminal without a very visible cursor shows the normal one for a block.
    if (s->cvvis.empty()) s->cvvis = s->cnorm;
    s->ech = raw_cap("ech");
    s->el = string_cap("el");
    s->rmam = string_cap("rmam");
    s->smam = string_cap("smam");
    if (terminal_is_xterm()) {
        s->frame_begin = FRAME_BEGIN;
        s->frame_end = FRAME_END;
    }
    s->colour_cancels = no_color_attrs();
    s->move_in_standout = flag_cap("msgr");
    s->erases_in_colour = flag_cap("bce");
    // With xenl the wrap waits for the next glyph, so filling the last column does not scroll;
    // only am without xenl needs the detour in put.
    s->wraps_at_corner = flag_cap("am") && !flag_cap("xenl");
    return true;
}

void FrameWriter::begin(bool whole) {
    out_.reserve(8192);  // a whole frame, mostly
    out_ = s_.frame_begin;
    if (!whole) return;
    // What was on the screen (another program's, or curses') may have left
    // any attributes behind.
    out_ += s_.sgr0;
    pen_ = Rendition{};
    // Set before the clear, because a terminal with bce fills the screen with the background in
    // force.
    pen(rendition(mode_, 0x07));
    out_ += s_.clear;
}

// Without msgr the cursor may not move while attributes are on, so they are reset first. The
// colours go with them; callers therefore set the pen for a cell after the move, not before.
void FrameWriter::move(int row, int col) {
    if (!s_.move_in_standout && pen_.attrs != A_NORMAL) {
        out_ += s_.sgr0;
        pen_ = Rendition{};
    }
    append_param(out_, s_.cup, row, col);
}

void FrameWriter::colour(bool foreground, short want) {
    short& have = foreground ? pen_.fg : pen_.bg;
    // After a reset have is -1, so any colour from 0 to 15 is sent again; a want of -1
    // (monochrome) sends nothing.
    if (want < 0 || want == have || want >= 16) return;
    std::string& cached = colour_strings_[foreground][want];
    if (cached.empty()) append_param(cached, foreground ? s_.setaf : s_.setab, want);
    out_ += cached;
    have = want;
}

void FrameWriter::pen(const Rendition& r) {
    attr_t attrs = r.attrs;
    if (r.fg >= 0) attrs &= ~s_.colour_cancels;
    // An attribute is turned off only by turning all of them off.
    if ((pen_.attrs & ~attrs) != 0) {
        // Going from bold and blink to blink alone leaves bold to remove: sgr0 clears everything,
        // then blink and both colours are sent anew.
        out_ += s_.sgr0;
        pen_ = Rendition{};
    }
    const attr_t added = attrs & ~pen_.attrs;
    if (added & A_BOLD) out_ += s_.bold;
    if (added & A_BLINK) out_ += s_.blink;
    if (added & A_REVERSE) out_ += s_.reverse;
    pen_.attrs = attrs;
    colour(true, r.fg);
    colour(false, r.bg);
}

void FrameWriter::cells(int row, int col, const Cell* run, int n, int term_rows, int term_cols) {
    if (row >= term_rows || col >= term_cols) return;
    // Clipped to the terminal's width, so a run cannot wrap onto the next row.
    if (col + n > term_cols) n = term_cols - col;
    move(row, col);
    for (int i = 0; i < n;) {
        int same = 1;
        while (i + same < n && run[i + same] == run[i]) ++same;
        if (erase(col + i, same, run[i], term_cols)) {
            i += same;
            // Erasing leaves the cursor where it was, so the rest of the run needs its own
            // address.
            if (i < n) move(row, col + i);
            continue;
        }
        for (int k = 0; k < same; ++k) put(row, col + i + k, run[i], term_rows, term_cols);
        i += same;
    }
}

bool FrameWriter::erase(int col, int n, Cell blank, int term_cols) {
    // Erasing costs a sequence and a move after it; at the end of the
    // terminal's line it costs three bytes and no move.
    const bool to_line_end = col + n == term_cols && !s_.el.empty();
    // On an 80-column terminal 10 blanks from column 70 reach the line's end and use el; the same
    // 10 from column 20 are below 16 and are written as spaces. Without bce erased cells would
    // lose their background.
    if (n < (to_line_end ? 4 : 16) || !s_.erases_in_colour) return false;
    if (!to_line_end && s_.ech.empty()) return false;
    const Rendition r = rendition(mode_, blank.attr);
    // Erased cells take the colours but never reverse video.
    if (r.attrs & A_REVERSE || cp437_to_unicode(r.hide_glyph ? ' ' : blank.ch) != U' ')
        return false;
    pen(r);
    if (to_line_end)
        out_ += s_.el;
    else
        append_param(out_, s_.ech, n);
    return true;
}

void FrameWriter::put(int row, int col, Cell cell, int term_rows, int term_cols) {
    const Rendition r = rendition(mode_, cell.attr);
    pen(r);
    const char32_t glyph = cp437_to_unicode(r.hide_glyph ? ' ' : cell.ch);
    const bool corner = row == term_rows - 1 && col == term_cols - 1;
    // If the corner would scroll the screen and automatic margins cannot be switched, the cell is
    // left out rather than shifting every row.
    if (!corner || !s_.wraps_at_corner) {
        append_utf8(out_, glyph);
    } else if (!s_.rmam.empty() && !s_.smam.empty()) {
        // Without automatic margins the last cell does not scroll.
        out_ += s_.rmam;
        append_utf8(out_, glyph);
        out_ += s_.smam;
    }
}

void FrameWriter::text(int row, int col, const std::string& s, int term_cols) {
    if (col >= term_cols) return;
    // Attribute 0x07 sets colours but no attributes, so the move after it does not reset the pen.
    pen(rendition(mode_, 0x07));
    move(row, col);
    out_.append(s, 0, static_cast<size_t>(term_cols - col));
}

void FrameWriter::cursor(int row, int col, CursorShape shape) {
    if (shape != CursorShape::HIDDEN) move(row, col);
    // A shape already shown is not sent again; the move above still is, since drawing has moved
    // the cursor.
    if (shape == shape_) return;
    shape_ = shape;
    if (shape == CursorShape::HIDDEN) out_ += s_.civis;
    if (shape == CursorShape::NORMAL) out_ += s_.cnorm;
    if (shape == CursorShape::BLOCK) out_ += s_.cvvis;
}

// Leaves pen_ at its default, which is what a following begin(false) relies on, since that sends
// no reset of its own.
std::string FrameWriter::finish() {
    // curses takes the attributes as normal when it next sends anything.
    if (!(pen_ == Rendition{})) out_ += s_.sgr0;
    pen_ = Rendition{};
    out_ += s_.frame_end;
    return std::move(out_);
}

std::string FrameWriter::release_cursor() {
    const bool shown = shape_ == CursorShape::NORMAL;
    // Another program may change the shape, so the next cursor call must not find it equal to the
    // wanted one.
    shape_ = CursorShape::UNKNOWN;
    return shown ? std::string() : s_.cnorm;
}

void frame_write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
        } else if (w < 0 && errno == EAGAIN) {
            // A non-blocking terminal whose buffer is full is waited for, up to a second; if it
            // takes nothing by then, the rest of the frame is dropped.
            pollfd p{STDOUT_FILENO, POLLOUT, 0};
            if (poll(&p, 1, 1000) <= 0) return;
        } else if (w == 0 || errno != EINTR) {
            return;
        }
    }
}
