// The hot keys as the key reader sees them.
#pragma once

#include "kit/keys.h"

struct HotKey {
    int keycode;
    HotKeyFunc func;
    int passback;
};

// The current list's entry for keycode, copied so that the function may
// change the lists while it runs; false when keycode is no hot key.
bool find_hotkey(int keycode, HotKey* found);
void hotkeys_reset();  // frees every list
