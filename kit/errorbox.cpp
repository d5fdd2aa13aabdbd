// The error box of wperror (kit/werror.h). Any key or button closes it; a
// program without a screen sets a sink, which takes the message instead.
#include <algorithm>
#include <string>

#include "kit/backend.h"
#include "kit/keys.h"
#include "kit/screen_internal.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

constexpr int BOX_ATTR = 0x4F;      // bright white on red
constexpr int MESSAGE_ATTR = 0x4E;  // yellow on red
constexpr char TITLE[] = "[ Error ]";

ErrorSink sink = nullptr;

}  // namespace

ErrorSink wperror_set_sink(ErrorSink new_sink) {
    const ErrorSink old = sink;
    sink = new_sink;
    return old;
}

void wperror(const char* message) {
    if (sink) {
        sink(message ? message : "");
        set_werrno(W_NOERROR);
        return;
    }
    std::string text = message ? message : "";
    const int widest = SCREEN_COLS - 4;
    if (static_cast<int>(text.size()) > widest) text.resize(static_cast<size_t>(widest));
    const int width =
        std::max(static_cast<int>(text.size()), static_cast<int>(sizeof TITLE) - 1) + 4;
    const int scol = (SCREEN_COLS - width) / 2;

    int crow = 0;
    readcur(&crow, nullptr);
    const int srow = crow >= 21 ? crow - 4 : crow + 2;

    const CursorState cursor = cursor_state();
    if (!wopen(srow, scol, srow + 2, scol + width - 1, BOX_SINGLE, BOX_ATTR, BOX_ATTR)) return;
    wtitle(TITLE, TCENTER, BOX_ATTR);
    wprints(0, 1, MESSAGE_ATTR, text.c_str());
    hidecur();
    if (Backend* backend = kit_backend()) backend->beep();

    waitkey();

    wclose();
    set_cursor_state(cursor);
    set_werrno(W_NOERROR);
}
