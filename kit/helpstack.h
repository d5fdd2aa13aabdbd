// The help bookkeeping: the one help definition (file, hot key, colours,
// window, open function), the help stack of categories, and the operations
// that set them. The current category itself is current_help_category() of
// kit/help_category.h; menus, forms and windows change it as the user moves.
//
// Every operation returns its result and leaves it as the last-error code:
// 0, 2 (the hot key could not be registered), 20 (help not defined),
// 21 (help stack full), 22 (help stack empty).
#pragma once

#include <cstdint>
#include <string>

#include "kit/keys.h"

constexpr int HELP_STACK_SIZE = 20;

struct HelpDefinition {
    int16_t help_stack[HELP_STACK_SIZE] = {};  // bottom entry first
    int16_t stack_top = -1;                    // index of the top entry; -1 when empty
    std::string file;                          // the help file name, upper-cased; no path search
    bool defined = false;                      // help is defined while a file name is set
    int hotkey = 0;                            // calls the handler
    uint8_t winattr = 0;   // border, interior, title and border texts (monochrome mapped)
    uint8_t textattr = 0;  // help text and messages
    uint8_t selattr = 0;   // see-also references the bar is not on, and their hot letters
    uint8_t barattr = 0;   // the bar on the selected reference
    uint8_t srow = 3, scol = 8, erow = 21, ecol = 71;  // the help window, screen coordinates
    uint8_t btype = 0;                                 // box type of the help window
    uint8_t title = 1;                                 // non-zero: the window is titled "[ Help ]"
    HotKeyFunc open = nullptr;                         // called after the help window has opened
    HotKeyFunc handler = nullptr;                      // the help window itself, run on the hot key
};

// The single help definition. Read it; change it only through the
// operations below.
extern HelpDefinition help_def;

// With a file name: registers hotkey to run handler (2, nothing changed,
// when it cannot be), then stores the upper-cased name and the attributes
// (through the monochrome mapping); the stack and current category stay.
// With null: 20 when not defined, else empties the stack, sets the current
// category to 0, removes the hot key and clears the definition.
int whelpdef(const char* file, int hotkey, int winattr, int textattr, int selattr, int barattr,
             HotKeyFunc open, HotKeyFunc handler);

// The active window's own category (when a window is open) and the current
// category become category.
int whelpcat(int category);
int whelpushc(int category);  // pushes category
int whelpopc();               // removes the top entry without making it current
int whelpush();               // pushes the current category
int whelpop();                // the top entry becomes current and is removed
int whelpclr();               // empties the stack; the current category becomes 0

// The topmost non-zero entry of the stack, 0 when there is none: where F1
// looks when the current category is 0.
int whelp_stack_category();

// Back to the start-of-program state (undefined, empty stack); the hot key
// is not touched. kit_reset runs it.
void whelp_reset();
