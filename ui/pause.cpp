#include "ui/pause.h"

#include <cstring>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "printer/prn_channel.h"
#include "ui/exits.h"
#include "ui/prompts.h"

int16_t abortprint = 0;

namespace {

bool catalogue_in_print = false;
bool quit_asked = false;

void stop_printing() {
    abortprint = 1;
    // What is left of the job (the end commands) waits for the printer only
    // while it takes data.
    prn_hurry_job();
}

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
    if (answer == 'C')
        abortprint = 0;
    else
        stop_printing();
    wclose();
    hidecur();
    if (pointer_hidden) msshowcur();
    chgonkey(hot_keys);
}

bool key_waiting() {
    return kbmhit() != 0;
}

// Only the keys that give the job up are taken from those waiting: Esc, and
// Alt-X while a catalogue prints (elsewhere its quit waits for the menu).
// Any other key stays for whatever reads the keyboard next, as one typed
// during a form feed does.
void keyboard_while_job_ends() {
    static const int give_up[] = {KEY_ESC, KEY_ALT_X};
    const TypeAheadHold others(give_up, catalogue_in_print ? 2 : 1);
    if (others.found()) confirm_abort_print();
}

class KeyboardPoll : public PrintPoll {
  public:
    void poll() override {
        prn_flush();
        if (kbmhit()) confirm_abort_print();
    }
};

}  // namespace

void confirm_abort_print() {
    const int key = getxch();
    // Alt-X as the hot key has run the quit confirmation inside the read;
    // it comes back here only then.
    if (key == KEY_ESC) pause_dialog();
}

void install_print_keyboard() {
    prn_set_keyboard(key_waiting, keyboard_while_job_ends);
}

// While a catalogue prints, the read that ran the quit confirmation returns
// Alt-X once it is done, so the pause check goes on (or the catalogue ends
// for the quit) without waiting for a further key.
CatalogueInPrint::CatalogueInPrint() {
    catalogue_in_print = true;
    quit_asked = false;
    setonkey(KEY_ALT_X, confirm_quit, KEY_ALT_X);
}

CatalogueInPrint::~CatalogueInPrint() {
    setonkey(KEY_ALT_X, confirm_quit, 0);
    catalogue_in_print = false;
}

bool quit_after_catalogue() {
    if (!catalogue_in_print) return false;
    quit_asked = true;
    stop_printing();
    return true;
}

bool quit_asked_while_printing() {
    return quit_asked;
}

PrintPoll& keyboard_poll() {
    static KeyboardPoll poll;
    return poll;
}
