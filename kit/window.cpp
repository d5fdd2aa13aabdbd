// The window stack: opening, closing, activating, borders, shadows. Every
// window keeps the cells it covers (and those under its shadow); the active
// window is always the topmost one, so it can draw straight onto the screen.
#include <algorithm>
#include <memory>
#include <new>

#include "kit/help_category.h"
#include "kit/screen_internal.h"
#include "kit/werror.h"
#include "kit/window_internal.h"

namespace {

// Bottom to top: back() is the active window. The stack owns the windows, so a pointer from find
// or active_window dies when its window is popped.
std::vector<std::unique_ptr<Window>> stack;
// Starts at 1 because 0 is what wopen returns on failure and whandle when no window is open.
WINDOW_HANDLE next_handle = 1;
int fill_char = ' ';

// Indexed directly by btype, so the rows must stay in the order of the box type constants.
constexpr BoxChars BOXES[] = {
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3},  // single
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA},  // double
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xC4, 0xBA, 0xBA},  // single horizontal, double vertical
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3},  // double horizontal, single vertical
    {0xDC, 0xDC, 0xDF, 0xDF, 0xDC, 0xDF, 0xDB, 0xDB},  // solid half blocks
};

Cell cell_of(int ch, int attr) {
    return Cell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)};
}

bool on_edge(const Window& w, int r, int c) {
    return r == w.srow || r == w.erow || c == w.scol || c == w.ecol;
}

// Meant for edge cells only: an interior cell would fall through to the right side's character,
// which is why draw_border asks on_edge first.
int border_char(const Window& w, const BoxChars& box, int r, int c) {
    if (r == w.srow) return c == w.scol ? box.tl : c == w.ecol ? box.tr : box.top;
    if (r == w.erow) return c == w.scol ? box.bl : c == w.ecol ? box.br : box.bottom;
    return c == w.scol ? box.left : box.right;
}

void draw_border(const Window& w) {
    const BoxChars* box = box_chars(w.btype);
    if (!box) return;
    for (int r = w.srow; r <= w.erow; ++r)
        for (int c = w.scol; c <= w.ecol; ++c)
            if (on_edge(w, r, c)) screen_put(r, c, cell_of(border_char(w, *box, r, c), w.battr));
}

void draw_frame(const Window& w) {
    for (int r = w.top(); r < w.top() + w.rows(); ++r)
        for (int c = w.left(); c < w.left() + w.cols(); ++c)
            screen_put(r, c, cell_of(w.fill, w.wattr));
    draw_border(w);
}

// Copies the whole rectangle, border included, row by row. put_back walks the same order with a
// bare index, so the two loops must stay alike and the window's corners must not change in
// between.
std::vector<Cell> grab(const Window& w) {
    std::vector<Cell> cells;
    cells.reserve(static_cast<size_t>((w.erow - w.srow + 1) * w.width()));
    for (int r = w.srow; r <= w.erow; ++r)
        for (int c = w.scol; c <= w.ecol; ++c) cells.push_back(screen_raw(r, c));
    return cells;
}

void put_back(const Window& w, const std::vector<Cell>& cells) {
    size_t i = 0;
    for (int r = w.srow; r <= w.erow; ++r)
        for (int c = w.scol; c <= w.ecol; ++c) screen_put(r, c, cells[i++]);
}

// The shadow keeps the characters it falls on and gives them its attribute.
void cast_shadow(Window& w) {
    w.shadow.clear();
    auto add = [&](int r, int c) {
        // The shadow falls only to the right and below, so these two limits suffice: a window
        // ending in the last column or row has no shadow on that side.
        if (r >= SCREEN_ROWS || c >= SCREEN_COLS) return;
        Cell under = screen_raw(r, c);
        w.shadow.push_back({r, c, under});
        screen_put(r, c, cell_of(under.ch, w.shadow_attr));
    };
    // For rows 5 to 10 and columns 10 to 30 this covers column 31, rows 6 to 11; the next loop
    // covers row 11, columns 11 to 30. The corner belongs to this loop alone, so no cell is saved
    // after it has been recoloured.
    for (int r = w.srow + 1; r <= w.erow + 1; ++r) add(r, w.ecol + 1);
    for (int c = w.scol + 1; c <= w.ecol; ++c) add(w.erow + 1, c);
}

// Takes a window off the screen, giving back what it covered.
void lift(const Window& w) {
    for (auto it = w.shadow.rbegin(); it != w.shadow.rend(); ++it)
        screen_put(it->row, it->col, it->under);
    // Correct only while the window is topmost; otherwise the saved cells would overwrite parts of
    // the windows above it.
    put_back(w, w.under);
}

// Puts a lifted window back on top with the face it had.
void lay(Window& w, const std::vector<Cell>& face) {
    // Saved afresh before the face is painted, because the windows beneath may have changed
    // places. The shadow is no part of the face and is cast anew over what now lies there.
    w.under = grab(w);
    put_back(w, face);
    if (w.shadowed) cast_shadow(w);
}

void became_active(Window& w) {
    // A window with category 0 leaves the current help category as it was.
    if (w.help != 0) set_current_help_category(w.help);
    sync_cursor(w);
}

Window* find(WINDOW_HANDLE handle) {
    for (auto& w : stack)
        if (w->handle == handle) return w.get();
    return nullptr;
}

}  // namespace

// BOX_NONE gives null as well, which draw_border takes as nothing to draw.
const BoxChars* box_chars(int btype) {
    if (btype < BOX_SINGLE || btype > BOX_BLOCK) return nullptr;
    return &BOXES[btype];
}

Window* active_window() {
    if (stack.empty()) {
        // Set here so that callers need only return on null; even size queries such as wrows leave
        // this code behind when no window is open.
        set_werrno(W_NOACTIVE);
        return nullptr;
    }
    return stack.back().get();
}

void sync_cursor(const Window& w) {
    // The inner max matters for a window with no usable rows or columns: std::clamp needs an upper
    // bound that is not below the lower one.
    const int row = std::clamp(w.row, 0, std::max(w.rows() - 1, 0));
    const int col = std::clamp(w.col, 0, std::max(w.cols() - 1, 0));
    gotoxy_(w.top() + row, w.left() + col);
}

void windows_reset() {
    // Drops the windows without repainting what they covered. Numbering restarts too, so handles
    // from before the reset must not be used again.
    stack.clear();
    next_handle = 1;
    fill_char = ' ';
}

WINDOW_HANDLE wopen(int srow, int scol, int erow, int ecol, int btype, int battr, int wattr) {
    if (btype < BOX_SINGLE || btype > BOX_NONE) {
        set_werrno(W_INVBTYPE);
        return 0;
    }
    // A border needs at least two rows and two columns: srow 5 with erow 5 is refused with a
    // border but accepted with BOX_NONE.
    const int border = btype == BOX_NONE ? 0 : 1;
    if (srow < 0 || scol < 0 || erow >= SCREEN_ROWS || ecol >= SCREEN_COLS ||
        erow < srow + border || ecol < scol + border) {
        set_werrno(W_INVCOORD);
        return 0;
    }
    try {
        auto w = std::make_unique<Window>();
        w->handle = next_handle++;
        w->srow = srow;
        w->scol = scol;
        w->erow = erow;
        w->ecol = ecol;
        w->btype = btype;
        w->battr = battr & 0xFF;
        w->wattr = w->attr = wattr & 0xFF;
        w->fill = fill_char;
        readcur(&w->open_crow, &w->open_ccol);
        // Must precede draw_frame, which paints over these cells. Drawing waits until the window
        // is on the stack, so running out of memory here leaves the screen untouched.
        w->under = grab(*w);
        stack.push_back(std::move(w));
    } catch (const std::bad_alloc&) {
        set_werrno(W_ALLOCERR);
        return 0;
    }
    Window& w = *stack.back();
    draw_frame(w);
    sync_cursor(w);
    set_werrno(W_NOERROR);
    return w.handle;
}

int wclose() {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    lift(*w);
    // The cursor returns to where it stood when this window was opened, not to the position held
    // by the window now on top. Both this and lift read the window, so they come before pop_back
    // destroys it.
    gotoxy_(w->open_crow, w->open_ccol);
    stack.pop_back();
    if (!stack.empty() && stack.back()->help != 0) set_current_help_category(stack.back()->help);
    set_werrno(W_NOERROR);
    return W_NOERROR;
}

// Brings a window to the top: the windows above it are lifted off with their
// faces kept, it is lifted too, then they are laid back in order and it is
// laid on top of them.
int wactiv(WINDOW_HANDLE handle) {
    auto it = std::find_if(stack.begin(), stack.end(),
                           [&](const auto& w) { return w->handle == handle; });
    if (it == stack.end()) {
        set_werrno(W_NOTFOUND);
        return W_NOTFOUND;
    }
    const size_t index = static_cast<size_t>(it - stack.begin());
    if (index + 1 < stack.size()) {
        std::vector<std::vector<Cell>> faces(stack.size());
        // Runs from the top down to index itself. Each face is grabbed once the windows above are
        // gone, so it is complete, and before its own window is lifted. With A, B, C and A
        // activated, C, B and A come off, then B, C and A go back.
        for (size_t i = stack.size(); i-- > index;) {
            faces[i] = grab(*stack[i]);
            lift(*stack[i]);
        }
        auto moving = std::move(stack[index]);
        auto moving_face = std::move(faces[index]);
        stack.erase(stack.begin() + static_cast<long>(index));
        faces.erase(faces.begin() + static_cast<long>(index));
        for (size_t i = index; i < stack.size(); ++i) lay(*stack[i], faces[i]);
        lay(*moving, moving_face);
        stack.push_back(std::move(moving));
    }
    // Reached for a window already on top too: nothing is repainted, but its help category and
    // cursor are applied again.
    became_active(*stack.back());
    set_werrno(W_NOERROR);
    return W_NOERROR;
}

WINDOW_HANDLE whandle() {
    return stack.empty() ? 0 : stack.back()->handle;
}

int wcount() {
    return static_cast<int>(stack.size());
}

int wshadow(int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    // A second call changes the attribute; the cells beneath stay as first saved.
    for (auto s = w->shadow.rbegin(); s != w->shadow.rend(); ++s)
        screen_put(s->row, s->col, s->under);
    // Remembered so that lay casts the shadow again when wactiv reorders the stack.
    w->shadowed = true;
    w->shadow_attr = attr & 0xFF;
    // The old shadow has just been taken off; otherwise cast_shadow would save its recoloured
    // cells as the ones beneath.
    cast_shadow(*w);
    set_werrno(W_NOERROR);
    return W_NOERROR;
}

int wgethelpcat(WINDOW_HANDLE handle) {
    Window* w = find(handle);
    // A result of 0 can mean no category or no such window; werrno tells them apart.
    set_werrno(w ? W_NOERROR : W_NOTFOUND);
    return w ? w->help : 0;
}

void wsethelpcat(WINDOW_HANDLE handle, int category) {
    Window* w = find(handle);
    set_werrno(w ? W_NOERROR : W_NOTFOUND);
    // Only stored: the current help category follows when wactiv activates the window or wclose
    // uncovers it.
    if (w) w->help = category;
}

void setfillch(int ch) {
    // Affects windows opened from now on, since wopen copies the value into each window.
    fill_char = ch & 0xFF;
}

int fillch() {
    return fill_char;
}

int wrows() {
    Window* w = active_window();
    return w ? w->rows() : 0;
}

int wcols() {
    Window* w = active_window();
    return w ? w->cols() : 0;
}

void wscreen_origin(int* row, int* col) {
    Window* w = active_window();
    // Either pointer may be null; without an active window the origin is 0, 0.
    if (row) *row = w ? w->top() : 0;
    if (col) *col = w ? w->left() : 0;
}

int wattr() {
    Window* w = active_window();
    return w ? w->wattr : 0;
}

int wborder(int btype, int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    // A window opened without a border cannot gain one, and BOX_NONE is refused as a new type, so
    // a window keeps or lacks its border for life.
    const int error = w->btype == BOX_NONE ? W_NOBORDER : !box_chars(btype) ? W_INVBTYPE : 0;
    if (error) {
        set_werrno(error);
        return error;
    }
    w->btype = btype;
    w->battr = attr & 0xFF;
    draw_border(*w);
    set_werrno(W_NOERROR);
    return W_NOERROR;
}
