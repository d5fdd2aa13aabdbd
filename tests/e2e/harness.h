// The end-to-end harness: runs a real binary in a pseudo-terminal of 25 x 80
// and reads its screen back through libvterm, as a user's terminal would.
//
//   #include "tests/e2e/harness.h"
//   using e2e::Terminal;
//
//   Terminal t(e2e::bin("kitdemo"));               // Options: args, env, cwd, term, marker
//   ASSERT_TRUE(t.wait_text("Press keys"));        // anywhere on the screen
//   t.fkey(1);                                     // F1, through libvterm's encoder
//   ASSERT_TRUE(t.wait_text_at(8, 13, "KEY 3B00"));  // row, column, text
//   EXPECT_EQ(t.cell(4, 10), (e2e::PcCell{U'╔', 0x1E}));
//   t.alt('x');  t.key(VTERM_KEY_TAB, VTERM_MOD_SHIFT);  t.type("abc");
//   t.esc();                                       // a lone Esc, escape delay included
//   t.click(5, 20);                                // left button; 3 = right
//   t.ch('q');
//   ASSERT_TRUE(t.wait_exit());  EXPECT_EQ(t.exit_code(), 0);
//
// Start: Options holds the arguments, variables to set over the test's own
// environment (an empty value unsets one), the working directory, the
// terminal type (TERM, default xterm-256color; LANG is C.UTF-8) and a marker
// line printed on the terminal just before the program starts; the program
// runs as the leader of its own session and process group.
//
// Waiting: wait_text, wait_text_at, wait_gone, wait_cell, wait_cursor and
// wait_until (any predicate) poll the terminal in short slices until their
// condition holds or the deadline (default kDefaultWaitMs) passes; none
// sleeps longer than a slice. Conditions are looked at only between the
// frames the kit's backend marks (synchronized output), never on a screen
// half drawn. Each returns a testing::AssertionResult: put it in
// ASSERT_TRUE/EXPECT_TRUE, and on a timeout the message holds the 25 rows of
// the screen and a map of their attributes. settle(ms) only reads on, to see
// that nothing changes.
//
// Reading: cell() gives {Unicode character, PC attribute} with the colours
// converted back to the PC's (bold on an 8-colour terminal is intensity,
// reverse video swaps the colours, the terminal's default colours read as
// light grey on black); row_text() and text() give UTF-8 text.
//
// raw_output() holds every byte the program wrote to the terminal since it
// started (or since clear_raw_output()); stray_controls() names the first
// byte in it that a terminal would take as a control but is no part of a
// cursor, mode or colour command (empty when there is none).
//
// resize() changes the terminal's size as a user's window would; hang_up()
// takes the terminal away.
//
// The end: wait_exit() reaps the program and gives exit_code() (or
// exit_signal()); tty_modes() against initial_tty_modes() compares the
// terminal's modes after with those before; altscreen() and
// cursor_visible() tell what the program left switched on. A program still
// running when the Terminal goes away, or when wait_exit times out, is killed
// with its whole process group and reaped.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

constexpr int kDefaultWaitMs = 8000;

// A built binary of the project: build/bin/<name>.
std::string bin(const std::string& name);

struct PcCell {
    char32_t ch;
    int attr;  // bits 0-3 foreground, 4-6 background, 7 blink
    bool operator==(const PcCell&) const = default;
};
std::ostream& operator<<(std::ostream& os, const PcCell& cell);

struct Options {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string cwd;  // empty: the test's own
    std::string term = "xterm-256color";
    std::string marker;                // printed as a line before the program starts
    std::vector<int> blocked_signals;  // blocked in the program from its start
    long file_size_limit = -1;         // bytes, as `ulimit -f` sets it; -1: none
};

class Terminal {
  public:
    static constexpr int kRows = 25, kCols = 80;

    explicit Terminal(const std::string& program, Options options = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Input, encoded by libvterm for the modes the program switched on.
    void key(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
    void fkey(int n, VTermModifier mod = VTERM_MOD_NONE);  // F1 .. F12
    void ch(char32_t c, VTermModifier mod = VTERM_MOD_NONE);
    void alt(char c) { ch(static_cast<unsigned char>(c), VTERM_MOD_ALT); }
    void type(const std::string& utf8);
    // Esc on its own; returns once the program's escape delay has passed, so
    // the next key is not read as Alt with it.
    void esc();
    void click(int row, int col, int button = 1);
    void send_raw(const std::string& bytes);
    // Changes the terminal's size; the program gets SIGWINCH.
    void resize(int rows, int cols);
    // Closes the terminal as a vanishing window or connection does; the
    // screen cannot be read afterwards, only the program's end.
    void hang_up();

    // Waits; each returns success, or a failure holding the screen's dump.
    testing::AssertionResult wait_text(const std::string& text, int ms = kDefaultWaitMs);
    testing::AssertionResult wait_text_at(int row, int col, const std::string& text,
                                          int ms = kDefaultWaitMs);
    testing::AssertionResult wait_gone(const std::string& text, int ms = kDefaultWaitMs);
    testing::AssertionResult wait_cell(int row, int col, PcCell expected, int ms = kDefaultWaitMs);
    testing::AssertionResult wait_cursor(int row, int col, int ms = kDefaultWaitMs);
    testing::AssertionResult wait_until(const std::function<bool()>& done, const std::string& what,
                                        int ms = kDefaultWaitMs);
    // Reaps the program; on a timeout kills its process group first.
    testing::AssertionResult wait_exit(int ms = kDefaultWaitMs);
    // Reads what arrives for ms milliseconds (to see that nothing changes).
    void settle(int ms);

    // The screen as it is now.
    PcCell cell(int row, int col);
    std::string text(int row, int col, int len);
    std::string row_text(int row);  // without trailing blanks
    bool contains(const std::string& text);
    std::string dump();
    bool altscreen() const { return altscreen_; }
    bool cursor_visible() const { return cursor_visible_; }
    VTermPos cursor();
    const std::string& raw_output() const { return raw_; }
    void clear_raw_output() { raw_.clear(); }

    // The process.
    pid_t pid() const { return pid_; }
    bool running();
    void signal(int sig);     // to the program's process group
    int exit_code() const;    // -1 unless it exited
    int exit_signal() const;  // 0 unless a signal ended it
    struct termios tty_modes() const;
    const struct termios& initial_tty_modes() const { return initial_modes_; }

  private:
    void start(const std::string& program, const Options& options);
    void pump(int ms);
    void note_frames(const char* bytes, size_t len);
    void write_master(const char* bytes, size_t len);
    void flush_output();
    void kill_and_reap();
    static void output_cb(const char* s, size_t len, void* user);
    static int settermprop_cb(VTermProp prop, VTermValue* val, void* user);

    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    int rows_ = kRows, cols_ = kCols;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    bool altscreen_ = false;
    bool cursor_visible_ = true;
    // Inside a frame the program marked as one update (synchronized output).
    bool in_frame_ = false;
    std::string output_;  // libvterm's output not yet written to the program
    bool writing_ = false;
    std::string tail_;  // the last bytes read, for a marker split across reads
    std::string raw_;   // everything the program wrote
    struct termios initial_modes_ {};
};

// In a terminal's output: the first control that stands outside the
// escape sequences, other than the carriage return, line feed, backspace,
// tab, bell and shift-in/out a terminal library moves and switches with:
// a C0 byte, DEL, or (decoded as UTF-8 when utf8, else any byte of 0x80 or
// more) a C1 control or an invalid sequence. Empty when there is none.
std::string stray_controls(const std::string& raw, bool utf8);

// True when the termios of a and b agree in every flag and control character.
bool same_modes(const struct termios& a, const struct termios& b);

}  // namespace e2e
