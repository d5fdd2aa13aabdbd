// The help window: opened by the help hot key over whatever is on the
// screen, it shows a category of VEXALO.HLP page by page and lets the user
// follow the page's see-also references. Leaving it puts everything back.
#pragma once

#include <cstdint>

void help_key_handler();  // the hot-key function whelpdef binds to F1

// With the help file positioned at a category's first line: shows it until Esc.
void help_show_text();
// Positions the help file at page n of the category starting at start;
// returns the page reached (the last one when n lies beyond it).
int16_t help_seek_page(long start, int n);

// Hot keys while a page's references are offered: each ends the reference
// menu and queues its own key behind the Esc that ends it.
void help_ref_esc();
void help_ref_pgdn();
void help_ref_pgup();

// Look-ups into the open help file; on failure they write
// "Help category not found:  " with the number or name and wait for a key.
bool help_find_number(int16_t number);
bool help_find_name(const char* name);

// Most references one page offers; later ones are shown as text only.
constexpr int HELP_MAX_REFERENCES = 30;
// The menu tag of the first reference.
constexpr int HELP_REFERENCE_TAG = 12345;
