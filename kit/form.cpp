/*
 * Lets the user fill in a form of fixed-length fields in the active window. winpbeg starts a
 * definition, winpdef adds fields and winpkey may set a key routine; winpread then takes the form
 * over and runs an Editor on it until it is completed or left with Esc. Typing changes each
 * field's private text, and the callers' buffers are written when the whole form has passed
 * validation. The form being defined and the last ending key are shared by these calls.
 */
#include "kit/form.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/keys.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

namespace {

constexpr int KEY_CTRL_ENTER = 0x1C0A;

// buffer belongs to the caller, must stay valid until winpread returns and needs room for the
// format's length plus a terminating zero.
struct Field {
    int row = 0, col = 0;
    char* buffer = nullptr;
    std::string format;
    bool upper = false;
    FieldValidator validate = nullptr;
    int help = 0;
    std::string text;  // the private copy, always as long as the format

    int length() const { return static_cast<int>(format.size()); }
};

struct Form {
    int edit_attr = 0, other_attr = 0;
    std::vector<Field> fields;
    FormKeyFunc key_func = nullptr;
    int* end_flag = nullptr;
    WINDOW_HANDLE win = 0;
};

std::unique_ptr<Form> defining;  // begun by winpbeg, not yet read
int last_end_key = 0;

void reset_forms() {
    defining.reset();
    last_end_key = 0;
}

// The entry points report through here, which also registers reset_forms, so that a kit reset
// drops a half-defined form.
int result(int code) {
    kit_on_reset(reset_forms);
    set_werrno(code);
    return code;
}

// An empty format is refused because the editor relies on at least one position: enter clamps to
// length() - 1 and type looks at the last character.
bool valid_format(const char* format) {
    if (format == nullptr || *format == 0) return false;
    for (const char* p = format; *p; ++p)
        if (!std::strchr("FX9A", *p)) return false;
    return true;
}

bool accepts(char format, int ch) {
    // Control codes go first, so strchr never gets 0, which would match the string's end.
    if (ch < ' ' || ch == 0x7F) return false;
    switch (format) {
        case 'F':
            return !std::strchr("*?;,=+<>|/[]\"", ch);
        case '9':
            return ch >= '0' && ch <= '9';
        case 'A':
            return ch == ' ' || std::isalpha(ch);
        default:  // 'X'
            return true;
    }
}

void beep() {
    if (Backend* backend = kit_backend()) backend->beep();
}

// The text a field starts with: the buffer's (mode 1) or blanks, padded.
std::string initial_text(const char* buffer, int length, int mode) {
    std::string text;
    if (mode == 1)
        for (int i = 0; i < length && buffer[i] != 0; ++i) text += buffer[i];
    // "AB" in a field of 4 gets two blanks, which keeps the text as long as the format.
    text.resize(length, ' ');
    return text;
}

class Editor {
  public:
    explicit Editor(Form& form) : form_(form) {}
    int run();

  private:
    Field& field() { return form_.fields[current_]; }
    int last() const { return static_cast<int>(form_.fields.size()) - 1; }
    void activate();
    void draw(int index, bool editing);
    void enter(int index, int pos);
    bool validate(int index);
    bool leave_to(int index, int pos = 0);
    bool complete();
    int read_key(bool* ends_form);
    void edit(int key);
    void type(int ch);
    void click(const MouseClick& click);
    void finish();

    Form& form_;
    int current_ = 0, pos_ = 0;
    bool insert_ = false;
};

// A validation message or a hot key may have left another window active.
void Editor::activate() {
    if (form_.win != 0 && whandle() != form_.win) wactiv(form_.win);
}

void Editor::draw(int index, bool editing) {
    activate();
    const Field& f = form_.fields[index];
    wprints(f.row, f.col, editing ? form_.edit_attr : form_.other_attr, f.text.c_str());
}

void Editor::enter(int index, int pos) {
    if (index != current_) draw(current_, false);
    current_ = index;
    // The position may come from a validation routine, so it is forced into the field.
    pos_ = std::clamp(pos, 0, field().length() - 1);
    set_current_help_category(field().help);
    draw(current_, true);
}

// Runs a field's routine on a copy it may change; a refusal puts the cursor
// where the routine asked.
bool Editor::validate(int index) {
    Field& f = form_.fields[index];
    if (!f.validate) return true;
    std::vector<char> copy(f.text.begin(), f.text.end());
    copy.push_back(0);
    // The routine returns 0 to accept or a position counted from 1 to refuse: 3 puts the cursor on
    // index 2. Its changes to the text are kept in both cases.
    int position = f.validate(copy.data());
    std::string changed(copy.data(), strnlen(copy.data(), f.text.size()));
    changed.resize(f.text.size(), ' ');
    f.text = changed;
    if (position == 0) {
        draw(index, index == current_);
        return true;
    }
    enter(index, position - 1);
    return false;
}

bool Editor::leave_to(int index, int pos) {
    if (!validate(current_)) return false;
    enter(index, pos);
    return true;
}

bool Editor::complete() {
    // Runs through the fields in order, because the form may be completed while some were never
    // visited; the first refusal moves the cursor to that field and ends the check.
    for (int i = 0; i <= last(); ++i)
        if (!validate(i)) return false;
    return true;
}

int Editor::read_key(bool* ends_form) {
    activate();
    wgotoxy(field().row, field().col + pos_);
    if (!form_.key_func) {
        *ends_form = false;
        return getxch();
    }
    // own_flag serves when the caller gave no flag. Clearing the flag before each call keeps an
    // earlier value from ending the form.
    int own_flag = 0;
    int* flag = form_.end_flag ? form_.end_flag : &own_flag;
    *flag = 0;
    int key = form_.key_func(flag);
    *ends_form = *flag != 0;
    return key;
}

void Editor::type(int ch) {
    Field& f = field();
    if (!accepts(f.format[pos_], ch)) return beep();
    // Codes from 0x80 up are left alone, since toupper's answer for them depends on the locale.
    if (f.upper && ch < 0x80) ch = std::toupper(ch);
    if (insert_) {
        if (f.text.back() != ' ') return beep();  // nothing may fall off the end
        // Inserting and then dropping the last blank keeps the length: X typed at index 1 of "AB
        // " gives "AXB ".
        f.text.insert(f.text.begin() + pos_, static_cast<char>(ch));
        f.text.pop_back();
    } else {
        f.text[pos_] = static_cast<char>(ch);
    }
    pos_ = std::min(pos_ + 1, f.length() - 1);
    draw(current_, true);
}

void Editor::click(const MouseClick& at) {
    int origin_row, origin_col;
    wscreen_origin(&origin_row, &origin_col);
    for (int i = 0; i <= last(); ++i) {
        const Field& f = form_.fields[i];
        // Screen to window to field: with the origin at column 10 and the field at 5, a click in
        // column 18 is index 3.
        int col = at.col - origin_col - f.col;
        if (at.row - origin_row == f.row && col >= 0 && col < f.length()) {
            if (i == current_)
                pos_ = col;
            else
                leave_to(i, col);
            return;
        }
    }
}

void Editor::edit(int key) {
    Field& f = field();
    int n = f.length();
    switch (key) {
        case KEY_LEFT:
            pos_ = std::max(0, pos_ - 1);
            break;
        case KEY_RIGHT:
            pos_ = std::min(n - 1, pos_ + 1);
            break;
        case KEY_HOME:
            pos_ = 0;
            break;
        case KEY_END:
            // In a blank field find_last_not_of returns npos, and npos + 1 wraps to 0; in a full
            // field the cursor stops on the last character.
            pos_ = std::min(n - 1, static_cast<int>(f.text.find_last_not_of(' ') + 1));
            break;
        case KEY_BACKSPACE:
            if (pos_ == 0) return;
            f.text.erase(--pos_, 1);
            f.text += ' ';
            break;
        case KEY_DEL:
            f.text.erase(pos_, 1);
            f.text += ' ';
            break;
        case KEY_INS:
            insert_ = !insert_;
            setcurshape(insert_ ? 1 : 0);
            return;
        default:
            if ((key & 0xFF) != 0) type(key & 0xFF);
            return;
    }
    draw(current_, true);
}

void Editor::finish() {
    for (Field& f : form_.fields) {
        // The buffer gets the blank padding too; it is not trimmed.
        std::memcpy(f.buffer, f.text.data(), f.text.size());
        f.buffer[f.text.size()] = 0;
    }
}

int Editor::run() {
    bool was_visible = cursor_visible();
    int shape = curshape();
    setcurshape(0);
    showcur();
    for (int i = 0; i <= last(); ++i) draw(i, false);
    current_ = 0;
    enter(0, 0);
    int outcome = -1;
    while (outcome < 0) {
        bool ends_form = false;
        int key = read_key(&ends_form);
        MouseClick at;
        bool completes =
            ends_form || key == KEY_CTRL_ENTER || (key == KEY_ENTER && current_ == last());
        // Esc comes before completes, so it cancels even when the key routine set its flag. A
        // click arrives as KEY_ENTER and is tested before completes, or a click made while the
        // last field is active would complete the form.
        if (key == KEY_ESC) {
            outcome = 1;
        } else if (key == KEY_ENTER && last_key_was_click(&at)) {
            click(at);
        } else if (completes) {
            if (complete()) outcome = 0;
        } else if (key == KEY_ENTER || key == KEY_DOWN || key == KEY_TAB) {
            leave_to(current_ == last() ? 0 : current_ + 1);
        } else if (key == KEY_UP || key == KEY_SHTAB) {
            leave_to(current_ == 0 ? last() : current_ - 1);
        } else {
            edit(key);
            continue;
        }
        if (outcome >= 0) last_end_key = key;
    }
    if (outcome == 0) finish();
    draw(current_, false);
    setcurshape(shape);
    if (!was_visible) hidecur();
    return outcome;
}

}  // namespace

int winpbeg(int edit_attr, int other_attr) {
    if (whandle() == 0) return result(W_NOACTIVE);
    defining = std::make_unique<Form>();
    defining->edit_attr = edit_attr;
    defining->other_attr = other_attr;
    return result(W_NOERROR);
}

int winpdef(int row, int col, char* buffer, const char* format, int conv, int mode,
            FieldValidator validate, int help) {
    if (!defining) return result(W_NOFRMBEG);
    if (!valid_format(format) || buffer == nullptr) return result(W_INVFORMT);
    int length = static_cast<int>(std::strlen(format));
    // The field must fit the active window: with 80 columns, col 70 takes a length of up to 10.
    if (row < 0 || col < 0 || row >= wrows() || col + length > wcols()) return result(W_INVCOORD);
    Field f;
    f.row = row;
    f.col = col;
    f.buffer = buffer;
    f.format = format;
    f.upper = conv == INP_UPPER;
    f.validate = validate;
    f.help = help;
    f.text = initial_text(buffer, length, mode);
    defining->fields.push_back(std::move(f));
    return result(W_NOERROR);
}

int winpkey(FormKeyFunc func, int* end_flag) {
    if (!defining) return result(W_NOFRMBEG);
    defining->key_func = func;
    defining->end_flag = end_flag;
    return result(W_NOERROR);
}

int winpread() {
    if (!defining) {
        result(W_NOFRMBEG);
        return -1;
    }
    std::unique_ptr<Form> form = std::move(defining);  // a hot key may define a form of its own
    // The definition is spent whatever the outcome; another winpread needs a new winpbeg.
    if (form->fields.empty()) {
        result(W_NOINPDEF);
        return -1;
    }
    form->win = whandle();
    int outcome = Editor(*form).run();
    result(outcome == 1 ? W_ESCPRESS : W_NOERROR);
    return outcome;
}

int winpendkey() {
    // Stays until another form ends or the kit is reset; a winpread that returned -1 leaves it
    // unchanged.
    return last_end_key;
}
