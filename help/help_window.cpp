/*
 * Runs the help window from key press to close: the handler saves the kit's state, opens the
 * window, shows a category and puts the state back. show_category opens the help file, shares it
 * through help_file_handle, and passes control to help_show_text once the look-up succeeds. It
 * then closes the file and sets the handle back to null.
 */
#include "help/help_window.h"

#include <string>

#include "base/dos_names.h"
#include "config/config_rec.h"
#include "help/help_file.h"
#include "help/help_state.h"
#include "kit/help_category.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/mouse.h"
#include "kit/screen.h"
#include "kit/window.h"

FILE* help_file_handle = nullptr;

void help_message(const char* first, const char* second) {
    wtextattr(help_def.textattr);
    wputs(first);
    wputs(second);
    wputs("\nPress a key to continue.");
    waitkey();
}

bool help_find_number(int16_t number) {
    // A null handle skips the seek and is reported just like a number the file lacks.
    if (help_file_handle && help_seek_number(help_file_handle, number)) return true;
    help_message("Help category not found:  ", std::to_string(number).c_str());
    return false;
}

bool help_find_name(const char* name) {
    if (help_file_handle && help_seek_name(help_file_handle, name)) return true;
    help_message("Help category not found:  ", name);
    return false;
}

namespace {

// The category F1 shows: the current one, else the nearest on the stack.
int chosen_category() {
    int category = current_help_category();
    return category != 0 ? category : whelp_stack_category();
}

FILE* open_help_file() {
    auto path = data_file_path(help_def.file);
    return path ? std::fopen(path->c_str(), "rb") : nullptr;
}

void show_category(int category) {
    if (category == 0) {
        wtextattr(help_def.textattr);
        wputs("No help category defined.\nPress a key to continue.");
        waitkey();
        return;
    }
    help_file_handle = open_help_file();
    if (help_file_handle == nullptr) {
        help_message("Help file not found:  ", help_def.file.c_str());
        return;
    }
    // The look-up leaves the file where help_show_text starts reading; when it fails, its message
    // has already been shown.
    if (help_find_number(static_cast<int16_t>(category))) help_show_text();
    std::fclose(help_file_handle);
    help_file_handle = nullptr;
}

// Everything the handler changes and gives back when it ends.
struct SavedState {
    // These initialisers read the state as the object is made, so it must exist before the handler
    // changes anything. hot_keys is filled in later, when chgonkey hands back the old list.
    int category = current_help_category();
    bool esc_checking = escchk();
    OnKeyList* hot_keys = nullptr;
    int mouse_mode = msmode();
};

}  // namespace

void help_key_handler() {
    SavedState saved;
    setescchk(true);
    saved.hot_keys = chgonkey(nullptr);
    if (mscursor_shown()) mshidecur();
    WINDOW_HANDLE window = wopen(help_def.srow, help_def.scol, help_def.erow, help_def.ecol,
                                 help_def.btype, help_def.winattr, help_def.winattr);
    if (window != 0) {
        if (help_def.title) wtitle("[ Help ]", TCENTER, help_def.winattr);
        if (help_def.open) help_def.open();
        if (msinit()) mssupport(MS_KEYS);
        hidecur();
        show_category(chosen_category());
        wclose();
    }
    showcur();
    setescchk(saved.esc_checking);
    mssupport(saved.mouse_mode);
    if (saved.mouse_mode & MS_CURS) msshowcur();
    // This must precede chgonkey: it is meant for the list used during help, not the caller's
    // saved one.
    freonkey();
    chgonkey(saved.hot_keys);
    set_current_help_category(saved.category);
}
