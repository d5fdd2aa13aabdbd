/*
 * Lays strings out in a grid, moves a bar over them and returns the index chosen. wpickstr opens
 * the window, then builds a PickList, which measures the active window; start may run only if fits
 * holds, and run then reads keys until a choice or Esc. Movement goes through move_to, which
 * repaints two entries or, when scrolling, the whole grid. The result code is kept aside while the
 * window closes.
 */
#include "kit/pick.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "kit/menu_pointer.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

class PickList {
  public:
    PickList(const char* const* strings, int wattr, int barattr);
    bool fits() const { return rows_ > 0 && columns_ > 0; }
    void start(int initial);
    int run();

  private:
    int count() const { return static_cast<int>(entries_.size()); }
    void draw();
    void draw_entry(int i);
    void move_to(int i);
    int moved(int key) const;
    int next_starting_with(int ch) const;
    int entry_at(const MouseClick& click) const;

    // Holds the caller's own pointers, so the strings must outlive the list.
    std::vector<const char*> entries_;
    int wattr_, barattr_;
    // step_ is the distance between column starts and cell_ the width of a bar; step_ is at least
    // cell_, so bars don't overlap.
    int rows_ = 0, columns_ = 1, cell_ = 0, step_ = 0;
    int top_ = 0;  // first row of entries shown
    int current_ = 0;
};

PickList::PickList(const char* const* strings, int wattr, int barattr)
    : wattr_(wattr), barattr_(barattr) {
    int longest = 1;
    for (const char* const* p = strings; p && *p; ++p) {
        entries_.push_back(*p);
        longest = std::max(longest, static_cast<int>(std::strlen(*p)));
    }
    rows_ = wrows();
    int width = wcols();
    // Each entry's bar holds a blank either side of its text.
    cell_ = std::min(longest + 2, width);
    // With width 35 and a longest text of 8, cell_ is 10, columns_ 3 and step_ 11. A window of no
    // width gives 0 columns, which fits() refuses before anything divides by it.
    columns_ = cell_ > 0 ? std::max(1, width / cell_) : 0;
    step_ = columns_ > 0 ? width / columns_ : 0;
}

void PickList::start(int initial) {
    current_ = initial >= 0 && initial < count() ? initial : 0;
    // Scrolls just far enough to show the bar. With 3 columns and 5 rows, entry 20 is in row 6, so
    // top_ becomes 2 and the bar is on the last line.
    top_ = std::max(0, current_ / columns_ - rows_ + 1);
    draw();
}

void PickList::draw_entry(int i) {
    int row = i / columns_ - top_;
    if (row < 0 || row >= rows_) return;
    std::string text = std::string(" ") + entries_[i];
    // Pads the bar to full width, and cuts a text too long for a narrow window.
    text.resize(cell_, ' ');
    wprints(row, (i % columns_) * step_, i == current_ ? barattr_ : wattr_, text.c_str());
}

void PickList::draw() {
    wcclear(wattr_);
    for (int i = top_ * columns_; i < count() && i < (top_ + rows_) * columns_; ++i) draw_entry(i);
}

void PickList::move_to(int i) {
    if (i < 0 || i == current_) return;
    int previous = current_;
    current_ = i;
    int row = i / columns_;
    if (row < top_ || row >= top_ + rows_) {
        // Going up, the new row becomes the top line; going down, the bottom line.
        top_ = row < top_ ? row : row - rows_ + 1;
        draw();
        return;
    }
    draw_entry(previous);
    draw_entry(current_);
}

// The entry a movement key leads to, or -1.
int PickList::moved(int key) const {
    // Needs a non-empty list, which run checks first: with no entries last would be -1.
    int last = count() - 1, page = rows_ * columns_;
    switch (key) {
        case KEY_LEFT:
            return current_ > 0 ? current_ - 1 : -1;
        case KEY_RIGHT:
            return current_ < last ? current_ + 1 : -1;
        case KEY_UP:
            return current_ - columns_ >= 0 ? current_ - columns_ : -1;
        case KEY_DOWN:
            if (current_ + columns_ <= last) return current_ + columns_;
            // With 8 entries in 3 columns, Down from entry 5 would give 8, past the end; a row
            // follows, so the bar goes to 7. From the last row the answer is -1.
            return last / columns_ > current_ / columns_ ? last : -1;  // onto a short last row
        case KEY_HOME:
            return 0;
        case KEY_END:
            return last;
        case KEY_PGUP:
            return std::max(0, current_ - page);
        case KEY_PGDN:
            return std::min(last, current_ + page);
        default:
            return -1;
    }
}

int PickList::next_starting_with(int ch) const {
    int lower = std::tolower(ch);
    // Starts after the current entry and tries that one last, so repeating a letter cycles through
    // its matches.
    for (int k = 1; k <= count(); ++k) {
        int i = (current_ + k) % count();
        if (std::tolower(static_cast<unsigned char>(entries_[i][0])) == lower) return i;
    }
    return -1;
}

int PickList::entry_at(const MouseClick& click) const {
    int origin_row, origin_col;
    wscreen_origin(&origin_row, &origin_col);
    int row = click.row - origin_row, col = click.col - origin_col;
    // The remainder test rejects the gap between bars: with step_ 11 and cell_ 10, offset 10 in a
    // column hits nothing.
    if (row < 0 || row >= rows_ || col < 0 || col % step_ >= cell_) return -1;
    int column = col / step_;
    // Cells left over at the right edge belong to no column; at width 35 these are columns 33 and
    // 34.
    if (column >= columns_) return -1;
    int i = (top_ + row) * columns_ + column;
    return i < count() ? i : -1;
}

int PickList::run() {
    for (;;) {
        int key = getxch();
        MouseClick click;
        if (key == KEY_ESC || (key == KEY_ENTER && count() == 0)) {
            set_werrno(W_ESCPRESS);
            return -1;
        }
        if (key == KEY_ENTER && last_key_was_click(&click)) {
            int i = entry_at(click);
            // A click beside the entries is dropped, so it doesn't choose the current one as Enter
            // would.
            if (i < 0) continue;
            move_to(i);
            key = KEY_ENTER;
        }
        if (key == KEY_ENTER) {
            set_werrno(W_NOERROR);
            return current_;
        }
        if (count() == 0) continue;
        int target = moved(key);
        int ch = key & 0xFF;
        if (target < 0 && ch >= ' ' && ch != 0x7F) target = next_starting_with(ch);
        move_to(target);
    }
}

}  // namespace

int wpickstr(int srow, int scol, int erow, int ecol, int btype, int battr, int wattr, int barattr,
             const char* const* strings, int initial, PickOpenFunc open) {
    WINDOW_HANDLE win = wopen(srow, scol, erow, ecol, btype, battr, wattr);
    if (win == 0) return -1;
    if (open) open();
    // The open callback may have activated another window, and PickList measures and draws in the
    // active one.
    if (whandle() != win) wactiv(win);
    PickList list(strings, wattr, barattr);
    int result = -1;
    if (list.fits()) {
        bool was_visible = cursor_visible();
        hidecur();
        PointerWhileWaiting pointer;
        list.start(initial);
        result = list.run();
        if (was_visible) showcur();
    }
    // Read before the window closes and set again afterwards, so closing can't replace the code
    // the caller sees.
    int code = list.fits() ? werrno() : W_INVCOORD;
    if (whandle() != win) wactiv(win);
    wclose();
    set_werrno(code);
    return result;
}
