// The shared yes/no questions, the any-key line, the form key function and
// the window shadow.
#include "ui/prompts.h"

#include <cstring>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "ui/exits.h"
#include "ui/pause.h"

namespace {

struct Question {
    int srow, scol, erow, ecol;
    const char* text;
};

constexpr Question UPDATE_QUESTION{4, 24, 8, 57, " Is this information correct? "};
constexpr Question SAVE_QUESTION{9, 13, 13, 67,
                                 " Do you want to save your configuration changes? "};
constexpr Question QUIT_QUESTION{9, 26, 13, 57, " Quit Vexalo, are you sure? "};

// Opens the question's window with its shadow and writes the question with
// the default answer, the cursor left on the "Y".
void open_question(const Question& q) {
    const int attr = normal_attr(vexalo_cfg.prompt_color);
    if (!wopen(q.srow, q.scol, q.erow, q.ecol, BOX_SINGLE, attr, attr)) error_exit(1);
    add_shadow();
    wtextattr(attr);
    wputs("\n");
    wputs(q.text);
    wtextattr(normal_attr(vexalo_cfg.prompt_answer_color));
    wputs("Y");
    wputs("\b");
    wtextattr(attr);
}

bool mouse_cursor_supported() {
    return (msmode() & MS_CURS) != 0;
}

// The save and quit questions run with every hot key switched off, so
// neither Alt-X nor F1 can open anything over them.
struct ModalQuestion {
    OnKeyList* saved_keys;
    explicit ModalQuestion(const Question& q) : saved_keys(chgonkey(nullptr)) {
        if (mouse_cursor_supported()) mshidecur();
        open_question(q);
        kbclear();
        showcur();
    }
    void close() {
        wclose();
        hidecur();
        if (mouse_cursor_supported()) msshowcur();
        chgonkey(saved_keys);
    }
};

}  // namespace

int confirm_update() {
    open_question(UPDATE_QUESTION);
    kbclear();
    const int answer = wgetchf("YN", 'Y');
    wclose();
    return answer;
}

void confirm_save_config() {
    ModalQuestion question(SAVE_QUESTION);
    if (wgetchf("YN", 'Y') == 'Y') save_config();
    question.close();
}

void confirm_quit() {
    ModalQuestion question(QUIT_QUESTION);
    if (wgetchf("YN", 'Y') == 'Y') {
        if (cfgchanged) confirm_save_config();
        // A catalogue being printed ends first, as a stop ends it.
        if (quit_after_catalogue()) {
            question.close();
            return;
        }
        // The window stays: the user's own screen comes back whole.
        normal_exit();
    }
    question.close();
}

void press_any_key(int row) {
    static const char PROMPT[] = "Press any key to continue";
    static const char BLANKS[] = "                         ";
    static_assert(sizeof(PROMPT) == sizeof(BLANKS));
    const int attr = (wattr() & 0xF0) | 0x0E;
    const int col = (wcols() - static_cast<int>(sizeof(PROMPT) - 1)) / 2;
    wprints(row, col, attr, PROMPT);
    hidecur();
    waitkey();
    wprints(row, col, attr, BLANKS);
}

int get_key(int* end_of_input) {
    const int key = getxch();
    *end_of_input = key == KEY_F10 ? 1 : 0;
    return key;
}

void add_shadow() {
    wshadow(7);
}
