#include "ui/shell.h"

#include "kit/backend.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "platform/command_interpreter.h"
#include "ui/exits.h"

namespace {

// The error window stands over the cleared screen in fixed colours. It is
// one column wider on each side than the classic 32-column box so that the
// longest message (33 characters) fits; the message is on its first interior
// row and the prompt on its last, with a blank row between.
constexpr int ERROR_TOP = 4, ERROR_LEFT = 23, ERROR_BOTTOM = 8, ERROR_RIGHT = 58;
constexpr int ERROR_WINDOW_ATTR = 0x3F;  // white on cyan
constexpr int ERROR_TEXT_ATTR = 0x0F;    // white on black
constexpr int MESSAGE_ROW = 0, PROMPT_ROW = 2;

constexpr int CLEARED_ATTR = 7;

bool mouse_present() {
    return msinit() != 0;
}

}  // namespace

const char* shell_message(int error) {
    switch (error) {
        case COMSPEC_NOT_FOUND:
            return "COMMAND.COM not found";
        case COMSPEC_BAD_FORMAT:
            return "COMMAND.COM is not valid";
        default:
            return "Not enough memory to shell to DOS";
    }
}

void shell_error(const char* message) {
    if (!wopen(ERROR_TOP, ERROR_LEFT, ERROR_BOTTOM, ERROR_RIGHT, BOX_SINGLE, ERROR_WINDOW_ATTR,
               ERROR_WINDOW_ATTR))
        error_exit(1);
    wcenters(MESSAGE_ROW, ERROR_TEXT_ATTR, message);
    wcenters(PROMPT_ROW, ERROR_TEXT_ATTR, "Press any key to continue");
    waitkey();
    wclose();
}

namespace {

// The kit's backend handed to the interpreter.
class KitTerminal : public TerminalHandover {
  public:
    void suspend() override {
        if (Backend* backend = kit_backend()) backend->suspend();
    }
    void resume() override {
        if (Backend* backend = kit_backend()) backend->resume();
    }
};

}  // namespace

void os_shell() {
    const bool mouse = mouse_present();
    showcur();
    if (mouse) mshidecur();
    ScreenImage* screen = ssave();
    if (!screen) error_exit(3);
    cclrscrn(CLEARED_ATTR);
    screen_refresh();
    KitTerminal terminal;
    const int result = comspec_run(&terminal, "Type EXIT to return....\n");
    if (result != COMSPEC_STARTED) shell_error(shell_message(result));
    srestore(screen);
    hidecur();
    if (mouse) msshowcur();
    screen_refresh();
}
