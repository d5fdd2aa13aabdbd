// The screen model. Cells hold attributes as they were given; the monochrome
// mapping is applied when a cell is read for showing, so switching it on
// affects everything already on the screen.
#include <array>
#include <new>

#include "kit/backend.h"
#include "kit/screen_internal.h"
#include "kit/werror.h"

// Keeps the cursor's position but not its visibility or shape, so srestore leaves those as they
// are.
struct ScreenImage {
    std::array<Cell, SCREEN_ROWS * SCREEN_COLS> cells;
    int row, col;
};

namespace {

constexpr Cell BLANK{' ', 0x07};

// Filled by an initializer, so the model holds blanks before any set-up call.
std::array<Cell, SCREEN_ROWS* SCREEN_COLS> cells = [] {
    std::array<Cell, SCREEN_ROWS * SCREEN_COLS> all;
    all.fill(BLANK);
    return all;
}();
CursorState cursor{0, 0, true, 0};
bool mono = false;
// Starts true so that the first screen_present_if_dirty presents even an untouched screen.
bool dirty = true;

bool on_screen(int row, int col) {
    return row >= 0 && row < SCREEN_ROWS && col >= 0 && col < SCREEN_COLS;
}

}  // namespace

// Reading off the screen gives a blank instead of failing, so callers need no bounds test.
Cell screen_raw(int row, int col) {
    if (!on_screen(row, col)) return BLANK;
    return cells[row * SCREEN_COLS + col];
}

Cell screen_cell(int row, int col) {
    Cell cell = screen_raw(row, col);
    cell.attr = mapattr(cell.attr);
    return cell;
}

void screen_put(int row, int col, Cell cell) {
    if (!on_screen(row, col)) return;
    cells[row * SCREEN_COLS + col] = cell;
    dirty = true;
}

void screen_refresh() {
    // Cleared before presenting, so a change made meanwhile still marks the screen. It is cleared
    // without a backend too.
    dirty = false;
    if (Backend* backend = kit_backend()) backend->present();
}

void screen_present_if_dirty() {
    if (dirty) screen_refresh();
}

void screen_reset() {
    cells.fill(BLANK);
    cursor = {0, 0, true, 0};
    mono = false;
    dirty = true;
}

void videoinit() {
    // A terminal without colours (or with NO_COLOR set) is this system's
    // monochrome adapter.
    Backend* backend = kit_backend();
    // Only switches the mapping on; a backend with colours leaves an earlier setting alone.
    if (backend && !backend->has_colors()) mono = true;
    dirty = true;
    set_werrno(W_NOERROR);
}

int setvparam(int param) {
    switch (param) {
        case 1:  // snow checking and BIOS writing mean nothing on a terminal
        case 2:
            return 0;
        case 3:
            set_mono_mapping(true);
            return 0;
        default:
            return -1;
    }
}

bool mono_mapping() {
    return mono;
}

void set_mono_mapping(bool on) {
    mono = on;
    // The stored cells don't change, but what screen_cell returns for them does, so the screen
    // must be presented again.
    dirty = true;
}

// With the mapping on, 0x1F (blue background) becomes 0x0F, light on dark, and 0x2E (green
// background) becomes 0x78, dark on light. With it off, just the low byte is kept.
uint8_t mapattr(int attr) {
    const int value = attr & 0xFF;
    if (!mono) return static_cast<uint8_t>(value);
    const int kept = value & 0x88;  // intensity and blink
    const int background = (value >> 4) & 0x07;
    // green, cyan, brown and light grey are the light backgrounds
    const bool light = background == 2 || background == 3 || background == 6 || background == 7;
    return static_cast<uint8_t>(kept | (light ? 0x70 : 0x07));
}

void gotoxy_(int row, int col) {
    // A position off the screen is ignored and the cursor stays where it was, so its row and
    // column remain valid indexes.
    if (!on_screen(row, col)) return;
    cursor.row = row;
    cursor.col = col;
    dirty = true;
}

void readcur(int* row, int* col) {
    if (row) *row = cursor.row;
    if (col) *col = cursor.col;
}

void hidecur() {
    cursor.visible = false;
    dirty = true;
}

void showcur() {
    cursor.visible = true;
    dirty = true;
}

bool cursor_visible() {
    return cursor.visible;
}

void setcurshape(int shape) {
    cursor.shape = shape == 1 ? 1 : 0;
    dirty = true;
}

int curshape() {
    return cursor.shape;
}

CursorState cursor_state() {
    return cursor;
}

void set_cursor_state(const CursorState& state) {
    cursor = state;
    dirty = true;
}

// Homes the cursor but keeps its visibility and shape, unlike screen_reset.
void cclrscrn(int attr) {
    cells.fill(Cell{' ', static_cast<uint8_t>(attr)});
    cursor.row = cursor.col = 0;
    dirty = true;
}

// The caller owns the image and hands it to srestore, which frees it.
ScreenImage* ssave() {
    ScreenImage* image = new (std::nothrow) ScreenImage;
    if (!image) {
        set_werrno(W_ALLOCERR);
        return nullptr;
    }
    image->cells = cells;
    image->row = cursor.row;
    image->col = cursor.col;
    set_werrno(W_NOERROR);
    return image;
}

// An image can be restored once, since it is deleted here. Null leaves the screen and the
// last-error code untouched.
void srestore(ScreenImage* image) {
    if (!image) return;
    cells = image->cells;
    cursor.row = image->row;
    cursor.col = image->col;
    dirty = true;
    delete image;
    set_werrno(W_NOERROR);
}
