#include "ui/pause.h"

#include <cstring>

#include "config/config_rec.h"
#include "kit/backend.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "platform/event_wait.h"
#include "platform/lpt.h"
#include "ui/exits.h"
#include "ui/prompts.h"

namespace {

bool catalogue_in_print = false;
StopToken* printing = nullptr;  // the token of what prints now

// What is left of the job (the end commands) waits for the printer only
// while it takes data.
PollDecision stop_printing(StopReason why = StopReason::stopped) {
    if (printing) printing->request(why);
    return PollDecision::stop;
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

PollDecision pause_dialog() {
    OnKeyList* hot_keys = chgonkey(nullptr);
    const bool pointer_hidden = (msmode() & MS_CURS) != 0;
    if (pointer_hidden) mshidecur();
    draw_dialog();
    kbclear();
    showcur();
    const int answer = wgetchf("CS", 'C');
    const PollDecision decision = answer == 'C' ? PollDecision::go_on : stop_printing();
    wclose();
    hidecur();
    if (pointer_hidden) msshowcur();
    chgonkey(hot_keys);
    return decision;
}

// The keyboard as the ports' waits see it: the terminal's descriptor, and
// the kit's look-ahead for keys already read.
class Keyboard : public InputSource {
  public:
    int descriptor() const override {
        const Backend* backend = kit_backend();
        return backend ? backend->input_descriptor() : -1;
    }
    bool waiting() override { return kbmhit() != 0; }
};

}  // namespace

// Takes only the keys that give the job up (Esc; Alt-X while a catalogue
// prints, else its quit waits for the menu); the others stay for the next
// reader, as keys typed during a form feed do.
PollDecision keyboard_while_job_ends() {
    static const int give_up[] = {KEY_ESC, KEY_ALT_X};
    const TypeAheadHold others(give_up, catalogue_in_print ? 2 : 1);
    return others.found() ? confirm_abort_print() : PollDecision::go_on;
}

PollDecision confirm_abort_print() {
    const int key = getxch();
    // Alt-X as the hot key has run the quit confirmation inside the read;
    // it comes back here only then, the catalogue stopped if the user quit.
    if (key == KEY_ESC) return pause_dialog();
    const bool quit = key == KEY_ALT_X && printing && printing->requested();
    return quit ? PollDecision::stop : PollDecision::go_on;
}

void install_print_keyboard() {
    static Keyboard keyboard;
    wait_set_input(&keyboard);
}

// While a catalogue prints, the read that ran the quit confirmation returns
// Alt-X once it is done, so the pause check goes on (or the catalogue ends
// for the quit) without waiting for a further key.
PrintInProgress::PrintInProgress(StopToken& stop) : outer_(printing) {
    printing = &stop;
}

PrintInProgress::~PrintInProgress() {
    printing = outer_;
}

// While a catalogue prints, the read that ran the quit confirmation returns
// Alt-X once it is done, so the pause check goes on (or the catalogue ends
// for the quit) without waiting for a further key.
CatalogueInPrint::CatalogueInPrint(StopToken& stop) : printing_(stop) {
    catalogue_in_print = true;
    setonkey(KEY_ALT_X, confirm_quit, KEY_ALT_X);
}

CatalogueInPrint::~CatalogueInPrint() {
    setonkey(KEY_ALT_X, confirm_quit, 0);
    catalogue_in_print = false;
}

bool quit_after_catalogue() {
    if (!catalogue_in_print) return false;
    stop_printing(StopReason::quit);
    return true;
}

PollDecision keyboard_poll() {
    return kbmhit() ? confirm_abort_print() : PollDecision::go_on;
}
