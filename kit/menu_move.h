// Where the bar of a menu goes: along the definition order for bars and
// pull-downs, in reading order and by nearest centre for free menus.
#pragma once

#include "kit/menu_tree.h"

// Cells an item's bar covers.
int item_width(const Menu& m, const MenuItem& item);

// The item a movement key takes the bar to from item cur, or -1 when the key
// does not move the bar in this kind of menu. Disabled items are skipped.
int neighbour(const Menu& m, int cur, int key);

// The next selectable item after cur (wrapping, cur itself last) whose text
// begins with ch, without regard to case; -1 when there is none.
int next_starting_with(const Menu& m, int cur, int ch);
