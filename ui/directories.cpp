/*
 * Lets the user edit the library directories of the configuration in a form. The two set functions
 * describe their fields and hand them to edit_directories, which works on copies and writes them
 * back when run_form reports acceptance; a cancel leaves the configuration untouched.
 * check_directory is given to the form as the check of each field, and its non-zero result is the
 * position to correct.
 */
#include "ui/directories.h"

#include <cstring>
#include <string>

#include "config/config_rec.h"
#include "help/help_topics.h"
#include "kit/form.h"
#include "kit/helpstack.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"
#include "ui/exits.h"
#include "ui/prompts.h"

namespace {

const std::string field_format(DIR_MAX, 'F');

// One field of the form. The form edits copy, while target points into the configuration itself
// and is written after acceptance; target needs room for DIR_MAX characters and a NUL.
struct DirectoryField {
    std::string label;
    int label_row;
    char* target;  // the configuration field
    HelpTopic help;
    char copy[DIR_MAX + 1];
};

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_name_char(char c) {
    // strchr would also match a NUL, but check_directory stays within strlen and passes none. The
    // dot is not in the set, so a name with an extension is refused.
    return is_letter(c) || (c >= '0' && c <= '9') || std::strchr("$%-{}!#()&", c) != nullptr;
}

int refuse(const char* message, int position) {
    wperror(message);
    return position;
}

// Copies the working copy into the configuration field without its
// surrounding blanks.
void store_trimmed(const char* copy, char* target) {
    // At most DIR_MAX characters are read, so the NUL fits the target's last byte. A copy of
    // blanks alone ends with begin equal to end and stores an empty text.
    size_t begin = 0, end = strnlen(copy, DIR_MAX);
    while (begin < end && copy[begin] == ' ') ++begin;
    while (end > begin && copy[end - 1] == ' ') --end;
    std::memcpy(target, copy + begin, end - begin);
    target[end - begin] = '\0';
}

// The form's keys: a slash, as a Linux user writes a folder, is taken as
// the backslash of a directory text, so what is stored stays a DOS text.
int directory_key(int* end_of_input) {
    const int key = get_key(end_of_input);
    return (key & 0xFF) == '/' ? char_key('\\') : key;
}

// Runs the form until the user accepts (true) or cancels (false).
bool run_form(DirectoryField* fields, int n) {
    const int label_attr = normal_attr(vexalo_cfg.entry_color);
    // An answer other than Y defines the form again over the same copies, so what was typed is
    // kept. F10 accepts without the question.
    for (;;) {
        winpbeg(normal_attr(vexalo_cfg.entry_current_color),
                normal_attr(vexalo_cfg.entry_other_color));
        for (int i = 0; i < n; ++i) {
            wprints(fields[i].label_row, 1, label_attr, fields[i].label.c_str());
            winpdef(fields[i].label_row + 1, 4, fields[i].copy, field_format.c_str(), INP_UPPER, 1,
                    check_directory, fields[i].help);
        }
        int end_flag = 0;
        winpkey(directory_key, &end_flag);
        if (winpread() != 0) return false;
        if (winpendkey() == KEY_F10 || confirm_update() == 'Y') return true;
    }
}

void edit_directories(const char* title, int bottom_row, DirectoryField* fields, int n) {
    const int attr = normal_attr(vexalo_cfg.entry_color);
    if (!wopen(7, 5, bottom_row, 72, BOX_DOUBLE, attr, attr)) error_exit(1);
    add_shadow();
    wtitle(title, TCENTER, attr);
    wmessage(" [F10]=Finished ", BBOTTOM, 2, attr);
    wmessage(" [Esc]=Cancel ", BBOTTOM, 52, attr);
    whelpushc(HELP_DIRECTORY_TEXTS);
    for (int i = 0; i < n; ++i) {
        // The configuration field need not hold a terminator, so the length is bounded and the
        // copy gets its own NUL.
        const size_t len = strnlen(fields[i].target, DIR_MAX);
        std::memcpy(fields[i].copy, fields[i].target, len);
        fields[i].copy[len] = '\0';
    }
    // On through the form and its question, whose answer it marks.
    showcur();
    if (run_form(fields, n)) {
        for (int i = 0; i < n; ++i) store_trimmed(fields[i].copy, fields[i].target);
        cfgchanged = 1;
    }
    whelpopc();
    wclose();
    hidecur();
}

}  // namespace

// Walks the text with k as the length of the current name, where 8 means that a backslash must
// come next. For "C:\ART\" k goes 1, 8, 0, 1, 2, 3, 0 and the text passes; "C:ART" is refused at
// position 3, and a ninth name character is refused where it stands.
int check_directory(char* text) {
    const int field_len = static_cast<int>(std::strlen(text));
    int n = field_len;
    while (n > 0 && text[n - 1] == ' ') --n;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (is_name_char(c)) {
            if (k == 8)
                return refuse("You are missing a required backslash (\\), please provide it.",
                              i + 1);
            ++k;
        } else if (c == ':') {
            if (i != 1) return refuse("Please move your disk drive colon (:) to position 2.", 2);
            if (!is_letter(text[0]))
                return refuse("Please correct disk drive (position 1), it should be A-Z.", 1);
            // Counts the drive as a full name, which forces a backslash after the colon.
            k = 8;
        } else if (c == '\\') {
            // A backslash may open the text, but two in a row are refused at the second.
            if (i != 0 && k == 0)
                return refuse("You must have a directory between backslashes (\\).", i + 1);
            k = 0;
        } else {
            return refuse("Invalid character, please correct it.", i + 1);
        }
    }
    // An empty field is valid, and testing n first keeps text[n - 1] inside the text.
    if (n == 0 || text[n - 1] == '\\') return 0;
    // The first trailing blank takes the missing backslash; a field with no blank left has no
    // room, and the user is asked to correct it.
    if (n < field_len) {
        text[n] = '\\';
        return 0;
    }
    return refuse("The last path character must be a backslash(\\).", n);
}

void set_directories() {
    DirectoryField fields[] = {
        {"NewsMaster(tm):", 1, vexalo_cfg.newsmaster_dir, HELP_DIRECTORIES, {}},
        {"PrintMaster(tm):", 4, vexalo_cfg.printmaster_dir, HELP_DIRECTORIES, {}},
        {"Print Shop(tm) and New Print Shop(tm):",
         7,
         vexalo_cfg.printshop_dir,
         HELP_DIRECTORIES,
         {}},
    };
    edit_directories("[ Specify Directories ]", 19, fields, 3);
}

void set_one_directory(const char* label, char* directory) {
    // The cut at 56 characters also means that a label of that length needs no NUL.
    DirectoryField field = {std::string(label, strnlen(label, 56)) + " Directory:",
                            1,
                            directory,
                            HELP_LIBRARY_DIRECTORY,
                            {}};
    edit_directories("[ Specify Directory ]", 12, &field, 1);
}
