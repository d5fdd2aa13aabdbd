// The kit's key reader: BIOS key codes (scan code << 8 | character), hot keys
// that run nested inside the read, the kit's own key queue, and polling.
#pragma once

constexpr int KEY_ESC = 0x011B;
constexpr int KEY_ENTER = 0x1C0D;
constexpr int KEY_TAB = 0x0F09;
constexpr int KEY_SHTAB = 0x0F00;
constexpr int KEY_BACKSPACE = 0x0E08;
constexpr int KEY_SPACE = 0x3920;
constexpr int KEY_F1 = 0x3B00;
constexpr int KEY_F2 = 0x3C00;
constexpr int KEY_F3 = 0x3D00;
constexpr int KEY_F4 = 0x3E00;
constexpr int KEY_F5 = 0x3F00;
constexpr int KEY_F6 = 0x4000;
constexpr int KEY_F7 = 0x4100;
constexpr int KEY_F8 = 0x4200;
constexpr int KEY_F9 = 0x4300;
constexpr int KEY_F10 = 0x4400;
constexpr int KEY_ALT_X = 0x2D00;
constexpr int KEY_UP = 0x4800;
constexpr int KEY_DOWN = 0x5000;
constexpr int KEY_LEFT = 0x4B00;
constexpr int KEY_RIGHT = 0x4D00;
constexpr int KEY_HOME = 0x4700;
constexpr int KEY_END = 0x4F00;
constexpr int KEY_PGUP = 0x4900;
constexpr int KEY_PGDN = 0x5100;
constexpr int KEY_INS = 0x5200;
constexpr int KEY_DEL = 0x5300;

// Alt-letter codes: the letter's scan code in the high byte, 0 in the low.
int alt_key(char letter);
// The plain key code of a printable character (its scan code and the byte).
int char_key(char c);

using HotKeyFunc = void (*)();
struct OnKeyList;  // a list of hot keys

// Adds (or replaces) a hot key in the current list; func null removes it.
// After func runs, the read returns passback when it is not 0, else reads on.
int setonkey(int keycode, HotKeyFunc func, int passback);
// Makes list current (nullptr: an empty list) and returns the previous one.
OnKeyList* chgonkey(OnKeyList* list);
void freonkey();  // empties the current list

// The next key; hot keys run inside, with the cursor's position, shape and
// visibility put back afterwards; mouse left = Enter, right = Esc (while the
// mouse mode has MS_KEYS). The screen is presented before it waits.
int getxch();
int kbmhit();             // non-zero while a key waits or a mouse button is down; consumes nothing
void kbput(int keycode);  // queued keys come before the keyboard and are never hot keys
void kbclear();           // empties the queue and the type-ahead
// Discards type-ahead (the kit's own queue stays: those keys were put there on
// purpose), then waits for a key and returns it.
int waitkey();

// Looks through the keys waiting now, without waiting, for the first that
// reads as one of wanted (a click reads as Enter or Esc). Found, it alone
// waits while the hold lasts: the other keys are held back and, once the
// hold ends, wait again in their order ahead of anything typed meanwhile.
// Not found, nothing is held and every key stays waiting.
class TypeAheadHold {
  public:
    TypeAheadHold(const int* wanted, int count);
    ~TypeAheadHold();
    TypeAheadHold(const TypeAheadHold&) = delete;
    TypeAheadHold& operator=(const TypeAheadHold&) = delete;
    bool found() const { return found_; }

  private:
    bool found_ = false;
};
// Reads one of the letters in valid (either case), Enter giving defchar;
// other keys are ignored. The upper-case letter is echoed at the cursor of
// the active window and returned. 0 with W_ESCPRESS for Esc while Esc
// checking is on; 0 with W_NOACTIVE, reading nothing, when no window is open.
int wgetchf(const char* valid, int defchar);
void setescchk(bool on);  // on at start
bool escchk();

// Where the last key returned by getxch came from, for menus and lists that
// move to the item under a click before acting on it.
struct MouseClick {
    int row, col;  // screen coordinates
    int button;    // 1 = left, 3 = right
};
bool last_key_was_click(MouseClick* click);
