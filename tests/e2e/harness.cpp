/*
 * Runs a program on a pseudo-terminal and lets libvterm play the terminal, so that tests can press
 * keys and read the screen as PC characters and attributes. Keys are encoded by libvterm,
 * collected in output_ and written to the master side; pump carries the program's output back into
 * the raw log, the frame tracker and the screen. Nothing reads in the background: the screen
 * changes only while some method pumps, which the waiting and key methods do themselves. The wait
 * methods for the screen go through wait_until, which looks only between finished frames. The
 * checks for stray control bytes and terminal modes stand apart from this loop.
 */
#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
// The longest single poll inside the waiting loops, which look at their deadline between polls.
constexpr int kSliceMs = 10;
// Longer than the escape delay of the kit's terminal backend and its wait
// for the key an ESC prefixes.
constexpr int kEscSettleMs = 150;

// Shifts bind tighter than the bitwise or, so the lead marker is added after the shift. U+2500
// gives E2 94 80.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Lenient, for the tests' own strings: a stray continuation byte stands for itself and a sequence
// cut by the end yields the bits gathered so far.
std::vector<char32_t> decode_utf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) c = c << 6 | (s[i + k] & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// A terminal colour index back to the PC's colour order (red and blue swap).
int pc_color(int index) {
    // Bits 0 and 2 change places while green and intensity stay: 1 becomes 4, 6 becomes 3 and 9
    // becomes 12.
    return (index & 8) | (index & 2) | (index & 1) << 2 | (index & 4) >> 2;
}

int color_index(const VTermColor& c, int fallback) {
    // Asked first, because libvterm keeps the default flags beside the colour's type. RGB colours
    // and palette entries from 16 up also end in the fallback.
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return fallback;
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return pc_color(c.indexed.idx);
    return fallback;
}

}  // namespace

std::string bin(const std::string& name) {
    return std::string(VEXALO_BIN_DIR) + "/" + name;
}

std::ostream& operator<<(std::ostream& os, const PcCell& cell) {
    std::string glyph;
    append_utf8(glyph, cell.ch);
    char attr[8];
    snprintf(attr, sizeof attr, "%02X", cell.attr);
    // The stream goes back to decimal after the code point, since callers such as wait_cell print
    // row and column next.
    return os << "{'" << glyph << "' U+" << std::hex << static_cast<unsigned>(cell.ch) << std::dec
              << ", 0x" << attr << "}";
}

namespace {

std::string describe_byte(const std::string& raw, size_t at, const char* what) {
    char line[96];
    snprintf(line, sizeof line, "%s 0x%02X at byte %zu of %zu", what,
             static_cast<unsigned char>(raw[at]), at, raw.size());
    return line;
}

// The end of the escape sequence starting at raw[at] (an ESC), or npos when
// it is malformed.
size_t escape_end(const std::string& raw, size_t at) {
    // The result is one past the last byte, where the caller goes on. For ESC [ 3 1 m that is at +
    // 5.
    size_t i = at + 1;
    if (i >= raw.size()) return std::string::npos;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(raw[k]); };
    if (raw[i] == '[') {  // CSI: parameters, intermediates, a final byte
        for (++i; i < raw.size() && byte(i) >= 0x20 && byte(i) <= 0x3F; ++i) {
        }
        return i < raw.size() && byte(i) >= 0x40 && byte(i) <= 0x7E ? i + 1 : std::string::npos;
    }
    if (raw[i] == ']' || raw[i] == 'P') {  // OSC, DCS: up to BEL or ESC backslash
        for (++i; i < raw.size(); ++i) {
            // BEL ends only an OSC; a DCS needs ESC backslash. Any other ESC inside the string
            // makes it malformed.
            if (raw[i] == '\a' && raw[at + 1] == ']') return i + 1;
            if (raw[i] == '\033')
                return i + 1 < raw.size() && raw[i + 1] == '\\' ? i + 2 : std::string::npos;
        }
        return std::string::npos;
    }
    // ESC ( B takes this path: the parenthesis is an intermediate and B the final byte.
    for (; i < raw.size() && byte(i) >= 0x20 && byte(i) <= 0x2F; ++i) {  // intermediates
    }
    return i < raw.size() && byte(i) >= 0x30 && byte(i) <= 0x7E ? i + 1 : std::string::npos;
}

// The length of the UTF-8 sequence at raw[at] when it is valid and not a C1
// control, else 0.
size_t utf8_length(const std::string& raw, size_t at) {
    unsigned char lead = static_cast<unsigned char>(raw[at]);
    // C0 and C1 could only start overlong forms, and leads above F4 lie beyond Unicode, so they
    // get length 0.
    size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
               : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                              : 0;
    if (n == 0 || at + n > raw.size()) return 0;
    char32_t cp = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        unsigned char c = static_cast<unsigned char>(raw[at + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3F);
    }
    // C2 85 decodes to U+0085, a C1 control, and is refused although its bytes are well formed.
    return cp >= 0x80 && cp <= 0x9F ? 0 : n;
}

}  // namespace

// Walks the output one unit at a time and describes the first offending byte; an empty result
// means none was found. Escapes are skipped whole, so the BEL or backslash that ends one is not
// judged by itself. Without utf8, every byte from 0x80 up is reported.
std::string stray_controls(const std::string& raw, bool utf8) {
    static const std::string movers = "\r\n\b\t\a\x0E\x0F";
    for (size_t i = 0; i < raw.size();) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == 0x1B) {
            size_t end = escape_end(raw, i);
            if (end == std::string::npos) return describe_byte(raw, i, "a cut or unknown escape");
            i = end;
        } else if (c < 0x20 || c == 0x7F) {
            if (movers.find(static_cast<char>(c)) == std::string::npos || c == 0)
                return describe_byte(raw, i, "a control byte");
            ++i;
        } else if (c < 0x80) {
            ++i;
        } else {
            size_t n = utf8 ? utf8_length(raw, i) : 0;
            if (n == 0)
                return describe_byte(raw, i, utf8 ? "a C1 control or bad UTF-8" : "an 8-bit byte");
            i += n;
        }
    }
    return "";
}

// Compares the flags and control characters one by one, so padding and line speeds don't count.
bool same_modes(const struct termios& a, const struct termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The program starts last, when the screen and its callbacks are ready for its first output.
Terminal::Terminal(const std::string& program, Options options) {
    vt_ = vterm_new(kRows, kCols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, output_cb, this);
    screen_ = vterm_obtain_screen(vt_);
    // Filled by name: later libvterm versions add members.
    static const VTermScreenCallbacks callbacks = [] {
        // Static because libvterm keeps the pointer it is given, not a copy.
        VTermScreenCallbacks cb{};
        cb.settermprop = settermprop_cb;
        return cb;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this the screen layer refuses the switch to the alternate screen and altscreen_
    // would stay off.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    start(program, options);
}

Terminal::~Terminal() {
    // The program goes before its terminal is closed, so it doesn't see a hang-up first.
    kill_and_reap();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    vterm_free(vt_);
}

void Terminal::start(const std::string& program, const Options& options) {
    struct winsize size {};
    size.ws_row = kRows;
    size.ws_col = kCols;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        ADD_FAILURE() << "openpty: " << strerror(errno);
        return;
    }
    // Taken before the fork, while the program can't have changed anything yet. The parent keeps
    // slave_ open so that modes can still be read after the program has ended.
    tcgetattr(slave_, &initial_modes_);
    // Non-blocking lets pump read until nothing is left and lets write_master notice a full
    // terminal.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // If the program inherited the master, closing it in hang_up would not hang up the terminal.
    fcntl(master_, F_SETFD, FD_CLOEXEC);

    std::vector<std::string> argv_text{program};
    argv_text.insert(argv_text.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    // These pointers lead into argv_text, which must not change from here to the exec.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) {
        ADD_FAILURE() << "fork: " << strerror(errno);
        return;
    }
    if (pid_ == 0) {
        // The child becomes leader of a new session and process group. TIOCSCTTY needs the first,
        // and signalling the group through -pid_ needs the second.
        setsid();
        struct rlimit no_core {
            0, 0
        };
        setrlimit(RLIMIT_CORE, &no_core);
        // A negative limit means none; 0 is a real limit under which no regular file can grow.
        if (options.file_size_limit >= 0) {
            const auto limit = static_cast<rlim_t>(options.file_size_limit);
            struct rlimit file_size {
                limit, limit
            };
            setrlimit(RLIMIT_FSIZE, &file_size);
        }
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        // If the slave already was descriptor 0, 1 or 2, closing it would take away a standard
        // stream just set up.
        if (slave_ > 2) close(slave_);
        setenv("TERM", options.term.c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        // LC_ALL outranks LANG and would undo the line above.
        unsetenv("LC_ALL");
        // Applied after the defaults, so a test can override them. An empty value removes the
        // variable.
        for (const auto& [name, value] : options.env) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        // Started as from a shell: every signal at its default, whatever
        // the tests before changed in this process (a port ignores SIGPIPE).
        for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int sig : options.blocked_signals) sigaddset(&blocked, sig);
        // The signal mask survives the exec, so the program starts with these signals blocked.
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
        if (!options.marker.empty()) {
            std::string line = options.marker + "\r\n";
            if (write(1, line.data(), line.size()) < 0) _exit(126);
        }
        // A relative program path is resolved here, after the change of directory.
        execv(program.c_str(), argv.data());
        // _exit keeps the child from running the test process's exit handlers or flushing its
        // copied buffers.
        _exit(127);
    }
}

void Terminal::output_cb(const char* s, size_t len, void* user) {
    // Collected and written at once: a key's bytes (ESC and the letter of an
    // Alt-key) must not reach the program split by more than its escape delay.
    static_cast<Terminal*>(user)->output_.append(s, len);
}

int Terminal::settermprop_cb(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<Terminal*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->altscreen_ = val->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = val->boolean;
    return 1;
}

// The bytes are moved out first, because write_master may pump, and new answers to the program may
// then arrive in output_.
void Terminal::flush_output() {
    std::string bytes;
    bytes.swap(output_);
    write_master(bytes.data(), bytes.size());
}

void Terminal::write_master(const char* bytes, size_t len) {
    // Keeps a nested pump from sending the terminal's answers in the middle of these bytes; they
    // wait in output_ for a later flush.
    writing_ = true;
    while (len > 0 && master_ >= 0) {
        ssize_t n = write(master_, bytes, len);
        if (n > 0) {
            bytes += n;
            len -= static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The program is not reading: read what it writes meanwhile, so
            // neither side waits for the other.
            pump(kSliceMs);
        } else {
            // Any other failure, such as a closed terminal, drops the rest of the bytes.
            break;
        }
    }
    writing_ = false;
}

void Terminal::pump(int ms) {
    if (master_ < 0) return;
    struct pollfd pfd {
        master_, POLLIN, 0
    };
    // Waits only for the first data; with 0 it just takes what is already there.
    if (poll(&pfd, 1, ms) <= 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = read(master_, buf, sizeof buf);
        // An empty queue and a terminal error both end the round; neither is reported.
        if (n <= 0) return;
        note_frames(buf, static_cast<size_t>(n));
        raw_.append(buf, static_cast<size_t>(n));
        vterm_input_write(vt_, buf, static_cast<size_t>(n));
        // The terminal's answers to the program's queries.
        if (!output_.empty() && !writing_) flush_output();
    }
}

void Terminal::note_frames(const char* bytes, size_t len) {
    static const std::string begin = "\033[?2026h", end = "\033[?2026l";
    // The tail of the previous read is put in front, so a marker split between two reads is still
    // found. Seeing a whole marker twice only sets the same state again.
    std::string seen = tail_ + std::string(bytes, len);
    size_t b = seen.rfind(begin), e = seen.rfind(end);
    // The later marker decides: begin and end in one read leave in_frame_ false, and a read with
    // neither leaves it as it was.
    if (b != std::string::npos && (e == std::string::npos || b > e)) in_frame_ = true;
    if (e != std::string::npos && (b == std::string::npos || e > b)) in_frame_ = false;
    tail_ = seen.substr(seen.size() > begin.size() ? seen.size() - begin.size() : 0);
}

// Runs for the full time even when the program is quiet.
void Terminal::settle(int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) pump(kSliceMs);
}

void Terminal::key(VTermKey k, VTermModifier mod) {
    // Modes the program has just set, such as application cursor keys, change how libvterm encodes
    // a key, so pending output is read first.
    pump(0);
    vterm_keyboard_key(vt_, k, mod);
    flush_output();
}

void Terminal::fkey(int n, VTermModifier mod) {
    key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)), mod);
}

void Terminal::ch(char32_t c, VTermModifier mod) {
    pump(0);
    vterm_keyboard_unichar(vt_, static_cast<uint32_t>(c), mod);
    flush_output();
}

void Terminal::type(const std::string& utf8) {
    for (char32_t c : decode_utf8(utf8)) ch(c);
}

void Terminal::esc() {
    key(VTERM_KEY_ESCAPE);
    // Without the pause a key sent right after could be taken together with the ESC as an Alt-key.
    settle(kEscSettleMs);
}

// Move, press and release leave in one write. libvterm reports them only if the program has asked
// for mouse input.
void Terminal::click(int row, int col, int button) {
    pump(0);
    vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
    vterm_mouse_button(vt_, button, true, VTERM_MOD_NONE);
    vterm_mouse_button(vt_, button, false, VTERM_MOD_NONE);
    flush_output();
}

void Terminal::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    // The screen is resized before the ioctl signals the program, so its redraw meets the new
    // size.
    vterm_set_size(vt_, rows, cols);
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
}

void Terminal::hang_up() {
    if (master_ >= 0) close(master_);
    // With -1, pump and write_master do nothing and the destructor doesn't close the descriptor
    // again.
    master_ = -1;
}

// Bypasses libvterm's key encoding, for input that no key method produces.
void Terminal::send_raw(const std::string& bytes) {
    write_master(bytes.data(), bytes.size());
}

PcCell Terminal::cell(int row, int col) {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    int fg = color_index(c.fg, 7), bg = color_index(c.bg, 0);
    // Swapped before bold is applied, so that bold brightens the colour shown as foreground.
    if (c.attrs.reverse) std::swap(fg, bg);
    if (c.attrs.bold) fg |= 8;
    // PC attribute layout: background in bits 4 to 6, foreground in 0 to 3, blink in 7. Bold white
    // on terminal blue, index 4, gives 0x1F.
    int attr = (bg & 7) << 4 | (fg & 15) | (c.attrs.blink ? 0x80 : 0);
    return PcCell{c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]), attr};
}

std::string Terminal::text(int row, int col, int len) {
    std::string out;
    // Columns past the right edge are left out, so the text may be shorter than len.
    for (int i = col; i < col + len && i < cols_; ++i) append_utf8(out, cell(row, i).ch);
    return out;
}

std::string Terminal::row_text(int row) {
    std::string out = text(row, 0, cols_);
    // On a blank row the search returns npos, and npos + 1 is 0, so the whole row is erased.
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

// Rows are searched singly, so a text wrapped onto the next row is not found.
bool Terminal::contains(const std::string& needle) {
    for (int row = 0; row < rows_; ++row) {
        if (text(row, 0, cols_).find(needle) != std::string::npos) return true;
    }
    return false;
}

VTermPos Terminal::cursor() {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
}

std::string Terminal::dump() {
    std::ostringstream out;
    out << "screen (alternate " << (altscreen_ ? "on" : "off") << ", cursor "
        << (cursor_visible_ ? "shown" : "hidden") << " at " << cursor().row << "," << cursor().col
        << (in_frame_ ? ", inside an unfinished frame" : "") << "):\n";
    for (int row = 0; row < rows_; ++row) {
        char label[16];
        snprintf(label, sizeof label, "%2d|", row);
        out << label << text(row, 0, cols_) << "|\n";
    }
    // One letter per attribute, in the order they first appear.
    std::map<int, char> letters;
    std::ostringstream map;
    for (int row = 0; row < rows_; ++row) {
        char label[16];
        snprintf(label, sizeof label, "%2d|", row);
        map << label;
        for (int col = 0; col < cols_; ++col) {
            int attr = cell(row, col).attr;
            if (!letters.count(attr)) {
                int n = static_cast<int>(letters.size());
                // The 27th attribute gets A; after 52 the rest share a question mark.
                letters[attr] = static_cast<char>(n < 26 ? 'a' + n : n < 52 ? 'A' + n - 26 : '?');
            }
            map << letters[attr];
        }
        map << "|\n";
    }
    out << "attributes:";
    for (const auto& [attr, letter] : letters) {
        char entry[16];
        snprintf(entry, sizeof entry, " %c=%02X", letter, attr);
        out << entry;
    }
    out << "\n" << map.str();
    return out.str();
}

testing::AssertionResult Terminal::wait_until(const std::function<bool()>& done,
                                              const std::string& what, int ms) {
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pump(0);
        // Checked before the deadline, so even a wait of 0 ms looks once. Inside an unfinished
        // frame the condition isn't asked, since the screen may be half drawn.
        if (!in_frame_ && done()) return testing::AssertionSuccess();
        if (Clock::now() >= end) break;
        pump(kSliceMs);
    }
    return testing::AssertionFailure()
           << "timed out after " << ms << " ms waiting for " << what << "\n"
           << dump();
}

testing::AssertionResult Terminal::wait_text(const std::string& needle, int ms) {
    return wait_until([&] { return contains(needle); }, "\"" + needle + "\"", ms);
}

testing::AssertionResult Terminal::wait_text_at(int row, int col, const std::string& needle,
                                                int ms) {
    // Counted in characters, because a cell holds one and the needle's size is in bytes: an
    // accented letter may be two bytes in one column.
    int len = static_cast<int>(decode_utf8(needle).size());
    return wait_until([&] { return text(row, col, len) == needle; },
                      "\"" + needle + "\" at " + std::to_string(row) + "," + std::to_string(col),
                      ms);
}

testing::AssertionResult Terminal::wait_gone(const std::string& needle, int ms) {
    // Succeeds at once if the text has not appeared yet, so wait for it to appear first.
    return wait_until([&] { return !contains(needle); }, "\"" + needle + "\" to go", ms);
}

testing::AssertionResult Terminal::wait_cell(int row, int col, PcCell expected, int ms) {
    std::ostringstream what;
    what << expected << " at " << row << "," << col;
    auto result = wait_until([&] { return cell(row, col) == expected; }, what.str(), ms);
    if (!result) result << "the cell is " << cell(row, col) << "\n";
    return result;
}

testing::AssertionResult Terminal::wait_cursor(int row, int col, int ms) {
    return wait_until(
        [&] {
            VTermPos pos = cursor();
            return pos.row == row && pos.col == col;
        },
        "the cursor at " + std::to_string(row) + "," + std::to_string(col), ms);
}

bool Terminal::running() {
    if (pid_ <= 0 || reaped_) return false;
    // Collects the exit status as a side effect. Once reaped_ is set the pid is not used again, as
    // the system may give it to another process.
    if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

testing::AssertionResult Terminal::wait_exit(int ms) {
    if (pid_ <= 0) return testing::AssertionFailure() << "no program was started";
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (running() && Clock::now() < end) pump(kSliceMs);
    // Asked once more, so that a program ending during the last slice still counts as ended.
    bool ended = !running();
    if (!ended) kill_and_reap();
    // Whatever the program wrote last (its goodbye to the terminal).
    settle(kSliceMs * 3);
    // A program that ended inside a frame will never close it, and later waits would otherwise not
    // look at the screen.
    in_frame_ = false;
    if (ended) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "timed out after " << ms << " ms waiting for the program to end\n"
           << dump();
}

void Terminal::signal(int sig) {
    // The negative pid reaches the whole process group, including children that stayed in it.
    if (pid_ > 0 && !reaped_) kill(-pid_, sig);
}

void Terminal::kill_and_reap() {
    if (pid_ <= 0 || reaped_) return;
    kill(-pid_, SIGKILL);
    // The wait blocks until the killed program is collected; an interrupted call is repeated.
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

int Terminal::exit_code() const {
    // -1 stands both for a program not yet reaped and for one ended by a signal; exit_signal tells
    // the latter.
    return reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int Terminal::exit_signal() const {
    return reaped_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}

struct termios Terminal::tty_modes() const {
    struct termios modes {};
    tcgetattr(slave_, &modes);
    return modes;
}

}  // namespace e2e
