// Terminal input to BIOS key codes (scan code << 8 | character), as a pure
// decoder the terminal backend feeds: curses key codes and characters go in,
// BIOS codes come out. Alt arrives as an ESC prefix; a lone Esc is known only
// when nothing follows within the escape delay, which the caller reports by
// calling timeout(). Sequences curses did not recognise for the terminal
// type (those of the VT and xterm family that another terminal type sends,
// as a multiplexer or a wrong TERM does) are read by the decoder; those it
// does not know either are dropped whole.
#pragma once

#include <deque>
#include <map>
#include <string>

struct TermInput {
    enum Kind { CHAR, KEY } kind;
    int code;  // a Unicode code point for CHAR, a curses key code for KEY
};

class KeyDecoder {
  public:
    // A key whose curses code is assigned only at run time (xterm's
    // modified cursor keys, looked up by their terminfo names).
    void add_key(int curses_code, int bios);

    void feed(TermInput in);
    void timeout();        // nothing more arrived within the escape delay
    bool waiting() const;  // an Esc or the start of a sequence is pending
    bool next(int* bios);  // the oldest decoded key, false when none
    void clear();          // forgets pending and decoded input

  private:
    enum State { GROUND, ESCAPE, CSI, SS3, LINUX_FKEY };
    void feed_ground(TermInput in);
    void feed_escape(TermInput in);
    void feed_sequence(TermInput in);
    void emit(int bios);
    int key_code(int curses_code) const;

    State state_ = GROUND;
    std::string params_;  // the parameter bytes after ESC [
    std::deque<int> out_;
    std::map<int, int> extra_;
};

// The BIOS code of a character typed on its own (0 when the PC has no key
// for it): Enter, Tab, Backspace (both 08h and 7Fh), Ctrl-letters, printable
// characters with their scan codes (as char_key gives them), other CP437
// characters with scan code 0.
int bios_of_char(int code_point);
// The BIOS code of an Alt-key: an ESC prefix and this character.
int bios_of_alt_char(int code_point);
// The BIOS code of a curses key code, and of the same key with Alt; 0 when
// the PC has no such key.
int bios_of_curses_key(int curses_code);
int bios_of_alt_curses_key(int curses_code);

// The terminfo names of the modified keys the backend teaches the decoder.
struct NamedKey {
    const char* name;
    int bios;
};
extern const NamedKey kModifiedKeys[];
extern const int kModifiedKeyCount;
