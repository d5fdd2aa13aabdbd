// curses for the terminal backend, without the names that clash with the
// kit's own: curses defines KEY_UP, KEY_ENTER ... as macros, the kit (keys.h)
// as BIOS codes. The curses values stay reachable as CURSES_KEY_*.
#pragma once

#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS
#endif
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

constexpr int CURSES_KEY_DOWN = KEY_DOWN;
constexpr int CURSES_KEY_UP = KEY_UP;
constexpr int CURSES_KEY_LEFT = KEY_LEFT;
constexpr int CURSES_KEY_RIGHT = KEY_RIGHT;
constexpr int CURSES_KEY_HOME = KEY_HOME;
constexpr int CURSES_KEY_END = KEY_END;
constexpr int CURSES_KEY_BACKSPACE = KEY_BACKSPACE;
constexpr int CURSES_KEY_ENTER = KEY_ENTER;

#undef KEY_DOWN
#undef KEY_UP
#undef KEY_LEFT
#undef KEY_RIGHT
#undef KEY_HOME
#undef KEY_END
#undef KEY_BACKSPACE
#undef KEY_ENTER
