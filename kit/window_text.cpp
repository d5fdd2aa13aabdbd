// Text output into the active window. The cursor may stand one past the
// last column: the wrap, and its scroll, wait for the next character, so
// text ending in the bottom-right cell scrolls nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/backend.h"
#include "kit/screen_internal.h"
#include "kit/werror.h"
#include "kit/window_internal.h"

namespace {

// Puts text into the interior of the active window. wputc, wputs and wprintf all end in
// write_text, which acts on control bytes and escapes and hands other bytes to put_char; they
// share the window's row, col and attr, and the screen cursor is synchronised once the whole text
// is out. wcenters and wprints take a second path through put_raw, which takes its own position
// and attribute and leaves the window's cursor alone. Interior positions become screen positions
// by adding top() and left().
constexpr char ESC = 0x1B;

Cell cell_of(int ch, int attr) {
    return Cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)};
}

// Copies each row from the one below it, from the top down; the other direction would overwrite
// rows before they were copied. A one-row interior skips the copying and is just blanked. The
// cursor is left for the caller to set.
void scroll_up(const Window& w) {
    if (w.rows() <= 0) return;
    for (int r = 0; r + 1 < w.rows(); ++r)
        for (int c = 0; c < w.cols(); ++c)
            screen_put(w.top() + r, w.left() + c, screen_raw(w.top() + r + 1, w.left() + c));
    for (int c = 0; c < w.cols(); ++c)
        screen_put(w.top() + w.rows() - 1, w.left() + c, cell_of(' ', w.attr));
}

// Settles a pending wrap before drawing. In 80 columns, a character drawn at column 79 leaves col
// at 80; the next one first moves to column 0 of the next row, and scrolls only if that row is
// past the last.
void put_char(Window& w, uint8_t ch) {
    if (w.col >= w.cols()) {
        w.col = 0;
        ++w.row;
    }
    if (w.row >= w.rows()) {
        scroll_up(w);
        w.row = w.rows() - 1;
    }
    screen_put(w.top() + w.row, w.left() + w.col, cell_of(ch, w.attr));
    ++w.col;
}

void line_feed(Window& w) {
    w.col = 0;
    if (w.row + 1 < w.rows()) {
        ++w.row;
        return;
    }
    scroll_up(w);
    w.row = w.rows() - 1;
}

// The background value may be a colour (0-7) or a background attribute
// (colour * 16), as the configuration's `bg` words hold it.
int background_of(uint8_t value) {
    // 0x40 gives 4 and so does plain 4. The mask keeps the result in three bits, so 0xF0 gives 7.
    return (value >= 0x10 ? value >> 4 : value) & 0x07;
}

// An escape sequence: the letter and its value byte. False for an unknown
// letter or a position outside the interior.
bool escape(Window& w, char letter, uint8_t value) {
    switch (letter) {
        case 'A':
            w.attr = value;
            return true;
        case 'B':
            // 0x8F keeps the foreground and the top bit: attribute 0x1E with background 4 becomes
            // 0x4E.
            w.attr = (w.attr & 0x8F) | (background_of(value) << 4);
            return true;
        case 'F':
            // 0xF8 keeps the background and bit 3, the foreground's intensity: 0x1E with
            // foreground 2 becomes 0x1A.
            w.attr = (w.attr & 0xF8) | (value & 0x07);
            return true;
        case 'R':
            if (value >= w.rows()) return false;
            w.row = value;
            return true;
        case 'C':
            if (value >= w.cols()) return false;
            w.col = value;
            return true;
        default:
            return false;
    }
}

// Works by length, not by terminator, so a zero byte is drawn or used as an escape's value. An
// error does not stop the text unless an escape is cut short; when several occur, the last one is
// returned.
int write_text(const char* text, size_t len) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    int error = W_NOERROR;
    for (size_t i = 0; i < len; ++i) {
        const uint8_t ch = static_cast<uint8_t>(text[i]);
        switch (ch) {
            case 0x07:
                if (Backend* backend = kit_backend()) backend->beep();
                break;
            case 0x08:
                // With a wrap pending, this steps back onto the last column: col 80 of 80 becomes
                // 79. At column 0 it stays there.
                w->col = std::max(std::min(w->col, w->cols()) - 1, 0);
                break;
            case 0x09:
                // Column 3 goes to 8 and column 8 to 16. In a 20-column interior, column 17 would
                // go to 24 and is held at 20, which is the wrap-pending position.
                w->col = std::min((w->col / 8 + 1) * 8, w->cols());
                break;
            case 0x0A:
                line_feed(*w);
                break;
            case 0x0D:
                w->col = 0;
                break;
            case ESC:
                // The letter and the value must both be in this call's text, since nothing is
                // carried over to the next call. Setting i to len ends the loop.
                if (i + 2 >= len) {
                    error = W_INVFORMT;
                    i = len;
                    break;
                }
                if (!escape(*w, text[i + 1], static_cast<uint8_t>(text[i + 2])))
                    error = text[i + 1] == 'R' || text[i + 1] == 'C' ? W_INVCOORD : W_INVFORMT;
                i += 2;
                break;
            default:
                // Without this test put_char would draw outside a window that has no interior.
                if (w->rows() <= 0 || w->cols() <= 0) {
                    error = W_INVCOORD;
                    break;
                }
                put_char(*w, ch);
        }
    }
    sync_cursor(*w);
    set_werrno(error);
    return error;
}

// Writes text raw from interior column col of row, clipped at the right edge.
int put_raw(Window& w, int row, int col, int attr, const char* text) {
    // The caller must have checked col with inside: a col beyond the interior would make room
    // negative, and the conversion to size_t would turn that into a huge count. With 10 columns
    // and col 5, five characters of a longer text are drawn.
    const size_t len = std::strlen(text);
    const size_t room = static_cast<size_t>(w.cols() - col);
    const size_t shown = std::min(len, room);
    for (size_t i = 0; i < shown; ++i)
        screen_put(w.top() + row, w.left() + col + static_cast<int>(i), cell_of(text[i], attr));
    const int result = shown < len ? W_STRLONG : W_NOERROR;
    set_werrno(result);
    return result;
}

// Stricter than the cursor itself: col equal to cols(), the wrap-pending position, is refused, and
// an interior without cells refuses every position.
bool inside(const Window& w, int row, int col) {
    return row >= 0 && row < w.rows() && col >= 0 && col < w.cols();
}

int invalid_coordinates() {
    set_werrno(W_INVCOORD);
    return W_INVCOORD;
}

}  // namespace

int wputc(int ch) {
    const char byte = static_cast<char>(ch);
    return write_text(&byte, 1);
}

int wputs(const char* text) {
    // A null text counts as empty, which is no error while a window is open.
    return write_text(text ? text : "", text ? std::strlen(text) : 0);
}

int wprintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int result = wvprintf(fmt, args);
    va_end(args);
    return result;
}

// The formatted text is written by its length, so a value byte of 0 given
// through %c (row 0, black) is written like any other.
int wvprintf(const char* fmt, va_list args) {
    // Measuring uses up an argument list, so it runs on a copy and args stays usable for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    const int len = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (len < 0) {
        set_werrno(W_INVFORMT);
        return W_INVFORMT;
    }
    // The extra byte is for vsnprintf's terminator; it is not written to the window.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    return write_text(text.data(), static_cast<size_t>(len));
}

int wcenters(int row, int attr, const char* text) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    if (!inside(*w, row, 0)) return invalid_coordinates();
    const int len = static_cast<int>(std::strlen(text));
    // A 7-character text in 20 columns starts at column 6. One wider than the interior starts at
    // column 0 and is clipped on the right only.
    return put_raw(*w, row, std::max((w->cols() - len) / 2, 0), attr, text);
}

int wprints(int row, int col, int attr, const char* text) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    if (!inside(*w, row, col)) return invalid_coordinates();
    return put_raw(*w, row, col, attr, text);
}

int wcclear(int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    for (int r = 0; r < w->rows(); ++r)
        for (int c = 0; c < w->cols(); ++c)
            screen_put(w->top() + r, w->left() + c, cell_of(' ', attr));
    w->row = w->col = 0;
    sync_cursor(*w);
    set_werrno(W_NOERROR);
    return W_NOERROR;
}

int wclreol() {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    // With a wrap pending, col equals cols() and nothing is blanked. The cursor does not move, so
    // no sync is needed.
    if (w->row < w->rows())
        for (int c = w->col; c < w->cols(); ++c)
            screen_put(w->top() + w->row, w->left() + c, cell_of(' ', w->attr));
    set_werrno(W_NOERROR);
    return W_NOERROR;
}

int wgotoxy(int row, int col) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    if (!inside(*w, row, col)) return invalid_coordinates();
    w->row = row;
    w->col = col;
    sync_cursor(*w);
    set_werrno(W_NOERROR);
    return W_NOERROR;
}

void wreadcur(int* row, int* col) {
    Window* w = active_window();
    // A pending wrap is reported as the last column, 79 for col 80 of 80, so in a window with an
    // interior the result can be passed back to wgotoxy. Without a window both values are 0.
    if (row) *row = w ? std::clamp(w->row, 0, std::max(w->rows() - 1, 0)) : 0;
    if (col) *col = w ? std::clamp(w->col, 0, std::max(w->cols() - 1, 0)) : 0;
    if (w) set_werrno(W_NOERROR);
}

int wtextattr(int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    w->attr = attr & 0xFF;
    set_werrno(W_NOERROR);
    return W_NOERROR;
}
