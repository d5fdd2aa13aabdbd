// Texts on a window's border: the title on the top line, messages on either.
// They are clipped between the corners; a text that had to be clipped gives
// W_STRLONG. Nothing is erased first, so several messages can share a line.
#include <algorithm>
#include <cstring>

#include "kit/werror.h"
#include "kit/window_internal.h"

namespace {

int on_border(int row, int col, const char* text, int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    if (w->border() == 0) {
        set_werrno(W_NOBORDER);
        return W_NOBORDER;
    }
    const int first = std::max(col, w->scol + 1);
    const int last = w->ecol - 1;  // the right corner stays
    const int len = static_cast<int>(std::strlen(text));
    if (col > last) {
        set_werrno(W_INVCOORD);
        return W_INVCOORD;
    }
    for (int i = 0; i < len; ++i) {
        const int c = col + i;
        if (c < first || c > last) continue;
        screen_put(row, c, Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(attr)});
    }
    const int result = col < first || col + len - 1 > last ? W_STRLONG : W_NOERROR;
    set_werrno(result);
    return result;
}

}  // namespace

int wtitle(const char* text, int pos, int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    const int len = static_cast<int>(std::strlen(text));
    int col;
    switch (pos) {
        case TLEFT:
            col = w->scol + 1;
            break;
        case TRIGHT:
            col = w->ecol - len;
            break;
        default:
            col = w->scol + (w->width() - len) / 2;
    }
    return on_border(w->srow, std::max(col, w->scol + 1), text, attr);
}

int wtitle_at(const char* text, int col, int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    return on_border(w->srow, w->scol + col, text, attr);
}

int wmessage(const char* text, int side, int offset, int attr) {
    Window* w = active_window();
    if (!w) return W_NOACTIVE;
    return on_border(side == BTOP ? w->srow : w->erow, w->scol + offset, text, attr);
}
