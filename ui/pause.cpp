#include "ui/pause.h"

#include <cstring>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "platform/lpt.h"
#include "printer/prn_channel.h"
#include "ui/exits.h"
#include "ui/prompts.h"

int16_t abortprint = 0;

namespace {

struct Piece {
    const char* text;
    bool highlight;
};

// Writes one instruction line, its answer letters highlighted.
void write_pieces(int row, int col, const Piece* pieces, int n, int normal, int high) {
    for (int i = 0; i < n; ++i) {
        wprints(row, col, pieces[i].highlight ? high : normal, pieces[i].text);
        col += static_cast<int>(std::strlen(pieces[i].text));
    }
}

void draw_dialog() {
    const int normal = normal_attr(vexalo_cfg.prompt_color);
    const int high = hilight_attr(vexalo_cfg.prompt_color);
    if (!wopen(9, 23, 16, 60, BOX_SINGLE, normal, normal)) error_exit(1);
    add_shadow();
    wtitle("[ Quit Printing? ]", TCENTER, normal);
    wmessage(" [Enter]=Continue ", BBOTTOM, 2, normal);
    wmessage(" [Esc]=Stop ", BBOTTOM, 24, normal);
    static const Piece go_on[] = {
        {"Press: ", false}, {"C", true}, {" to ", false}, {"C", true}, {"ontinue printing", false}};
    static const Piece stop[] = {
        {"or: ", false}, {"S", true}, {" to ", false}, {"S", true}, {"top printing    ", false}};
    write_pieces(3, 4, go_on, 5, normal, high);
    write_pieces(4, 7, stop, 5, normal, high);
    wprints(1, 3, normal, "Please confirm your decision: ");
    const int answer = normal_attr(vexalo_cfg.prompt_answer_color);
    wprints(1, 33, answer, "C");
    wgotoxy(1, 33);
    wtextattr(answer);
}

void pause_dialog() {
    OnKeyList* hot_keys = chgonkey(nullptr);
    const bool pointer_hidden = (msmode() & MS_CURS) != 0;
    if (pointer_hidden) mshidecur();
    draw_dialog();
    kbclear();
    showcur();
    const int answer = wgetchf("CS", 'C');
    abortprint = answer == 'C' ? 0 : 1;
    wclose();
    hidecur();
    if (pointer_hidden) msshowcur();
    chgonkey(hot_keys);
}

bool key_waiting() {
    return kbmhit() != 0;
}

class KeyboardPoll : public PrintPoll {
  public:
    // From the first poll on, a write that waits for a slow printer gives
    // way to a waiting key, so that the next poll sees it at once.
    KeyboardPoll() { lpt_set_input_waiting(key_waiting); }
    void poll() override {
        prn_flush();
        if (kbmhit()) confirm_abort_print();
    }
};

}  // namespace

void confirm_abort_print() {
    const int key = getxch();
    if (key == KEY_ALT_X)
        confirm_quit();
    else if (key == KEY_ESC)
        pause_dialog();
}

PrintPoll& keyboard_poll() {
    static KeyboardPoll poll;
    return poll;
}
