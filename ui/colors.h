// The colour dialogue: a table of the thirteen screen elements with their
// background, foreground and highlight colours, stepped with the Space bar,
// beside a live sample of the element group being edited.
#pragma once

#include <cstdint>

#include "config/config_rec.h"
#include "kit/window.h"

constexpr int COLOR_ELEMENTS = 13;

// The dialogue's two windows while it is open.
extern WINDOW_HANDLE wind_color_set;
extern WINDOW_HANDLE wind_color_sample;

// The dialogue. F10 stores the colours and sets cfgchanged, Esc drops them;
// either way resetcolors is set so that the menu redraws the frame.
void get_colors();

// Draws element row (0 to 12) of the table: its name and three colour names,
// each cell in its own attribute.
void list_colors(int row, const char* name, const window_color& colors, int name_attr, int bg_attr,
                 int fg_attr, int hilight_attr);
// Show the value in the cell of element row at interior column col in the
// bar attribute, read one key and, when it is Space, step the value. They
// return the key.
int getbg(int row, int col, uint16_t* bg, int bar_attr);
int getfg(int row, int col, uint16_t* fg, int bar_attr);

// The 13-character name of a colour value (a background value, a foreground
// value or 128 for blinking).
const char* name_colors(int value);

// Redraw the sample window for a group, given the group's triples in table
// order, or for one element given its triple and display name.
void sample_wind_menu(const window_color* triples);
void sample_wind_data(const window_color* triples);
void sample_wind_help(const window_color* triples);
void sample_wind_prompt(const window_color* triples);
void sample_wind_generic(const window_color& colors, const char* name);
