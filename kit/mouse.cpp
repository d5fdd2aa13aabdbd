// Mouse bookkeeping. The terminal draws its own pointer, so showing, hiding
// and placing it only record the state the program's screens ask about.
#include "kit/mouse.h"

#include "kit/backend.h"
#include "kit/mouse_internal.h"
#include "kit/werror.h"

namespace {
int mode = 0;
bool shown = false;
int pointer_row = 0, pointer_col = 0;
}  // namespace

int msinit() {
    Backend* backend = kit_backend();
    set_werrno(W_NOERROR);
    return backend && backend->has_mouse() ? 1 : 0;
}

void mssupport(int bits) {
    mode = bits & (MS_KEYS | MS_CURS);
}

int msmode() {
    return mode;
}

void msshowcur() {
    shown = true;
}

void mshidecur() {
    shown = false;
}

bool mscursor_shown() {
    return shown;
}

void msgotoxy(int row, int col) {
    pointer_row = row;
    pointer_col = col;
}

void mouse_reset() {
    mode = 0;
    shown = false;
    pointer_row = pointer_col = 0;
}
