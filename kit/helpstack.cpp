/*
 * Keeps the single help definition and a fixed-size stack of categories, and moves categories
 * between that stack and the current one. Apart from the reset and the stack search, the public
 * operations finish through result(), which records the error code they return. All but a defining
 * whelpdef refuse to work until help is defined.
 */
#include "kit/helpstack.h"

#include <cctype>
#include <new>

#include "kit/headless.h"
#include "kit/help_category.h"
#include "kit/screen.h"
#include "kit/werror.h"
#include "kit/window.h"

HelpDefinition help_def;

namespace {

int result(int code) {
    // Registering here hooks the reset up on the first operation, and repeated calls add nothing.
    kit_on_reset(whelp_reset);
    set_werrno(code);
    return code;
}

bool stack_full() {
    // stack_top is an index, so 19 means all 20 entries are in use.
    return help_def.stack_top >= HELP_STACK_SIZE - 1;
}
bool stack_empty() {
    return help_def.stack_top < 0;
}

std::string upper_case(const char* text) {
    std::string name(text);
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

int push(int category) {
    if (!help_def.defined) return result(W_NOHLPREC);
    if (stack_full()) return result(W_HLPSTKOV);
    help_def.help_stack[++help_def.stack_top] = static_cast<int16_t>(category);
    return result(W_NOERROR);
}

// A key without a function to run (or no key) cannot be registered.
bool register_key(int hotkey, HotKeyFunc handler) {
    if (hotkey == 0 || handler == nullptr) return false;
    try {
        // Adding to the hot-key list can throw when memory runs out, which becomes a plain false
        // here.
        return setonkey(hotkey, handler, 0) == W_NOERROR;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int remove_definition() {
    if (!help_def.defined) return result(W_NOHLPREC);
    // The key must go first, because whelp_reset clears the stored code that identifies it.
    setonkey(help_def.hotkey, nullptr, 0);
    whelp_reset();
    set_current_help_category(0);
    return result(W_NOERROR);
}

}  // namespace

void whelp_reset() {
    help_def = HelpDefinition{};
}

int whelpdef(const char* file, int hotkey, int winattr, int textattr, int selattr, int barattr,
             HotKeyFunc open, HotKeyFunc handler) {
    if (file == nullptr) return remove_definition();
    // Registration comes before any field is written, so a failure leaves the previous definition
    // intact.
    if (!register_key(hotkey, handler)) return result(W_ALLOCERR);
    // A definition replacing another must not leave the old key calling help.
    if (help_def.defined && help_def.hotkey != hotkey) setonkey(help_def.hotkey, nullptr, 0);
    help_def.file = upper_case(file);
    help_def.hotkey = hotkey;
    help_def.winattr = mapattr(winattr);
    help_def.textattr = mapattr(textattr);
    help_def.selattr = mapattr(selattr);
    help_def.barattr = mapattr(barattr);
    help_def.open = open;
    help_def.handler = handler;
    help_def.defined = true;
    return result(W_NOERROR);
}

int whelpcat(int category) {
    if (!help_def.defined) return result(W_NOHLPREC);
    if (whandle() != 0) wsethelpcat(whandle(), category);
    set_current_help_category(category);
    return result(W_NOERROR);
}

int whelpushc(int category) {
    return push(category);
}

int whelpush() {
    return push(current_help_category());
}

int whelpopc() {
    if (!help_def.defined) return result(W_NOHLPREC);
    if (stack_empty()) return result(W_HLPSTKUN);
    --help_def.stack_top;
    return result(W_NOERROR);
}

int whelpop() {
    if (!help_def.defined) return result(W_NOHLPREC);
    if (stack_empty()) return result(W_HLPSTKUN);
    // The top entry is read before the index drops, so popping the last one leaves -1, the empty
    // mark.
    set_current_help_category(help_def.help_stack[help_def.stack_top--]);
    return result(W_NOERROR);
}

int whelpclr() {
    if (!help_def.defined) return result(W_NOHLPREC);
    help_def.stack_top = -1;
    set_current_help_category(0);
    return result(W_NOERROR);
}

int whelp_stack_category() {
    // Zero entries are skipped and nothing is popped: a stack of 5, 7, 0 from the bottom gives 7.
    for (int i = help_def.stack_top; i >= 0; --i)
        if (help_def.help_stack[i] != 0) return help_def.help_stack[i];
    return 0;
}
