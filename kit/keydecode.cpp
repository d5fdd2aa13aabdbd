#include "kit/keydecode.h"

#include "base/cp437.h"
#include "kit/terminal_curses.h"
// After curses: keys.h reuses the names curses defines as macros.
#include "kit/keys.h"

namespace {

// Scan codes of the US keyboard for the printable ASCII characters 20h-7Eh.
constexpr unsigned char kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

int scan_of(int c) {
    return c >= 0x20 && c <= 0x7E ? kScan[c - 0x20] : 0;
}

// Control characters that are keys of their own rather than Ctrl-letters.
int control_key(int c) {
    switch (c) {
        case 0x00:
            return 0x0300;  // Ctrl-@
        case 0x08:
            return KEY_BACKSPACE;
        case 0x09:
            return KEY_TAB;
        case 0x0A:
            return 0x1C0A;  // Ctrl-Enter
        case 0x0D:
            return KEY_ENTER;
        case 0x1B:
            return KEY_ESC;
        case 0x1C:
            return 0x2B1C;  // Ctrl-Backslash
        case 0x1D:
            return 0x1B1D;  // Ctrl-]
        case 0x1E:
            return 0x071E;  // Ctrl-^
        case 0x1F:
            return 0x0C1F;  // Ctrl-_
        default:
            return scan_of(c + 0x60) << 8 | c;  // Ctrl-A .. Ctrl-Z
    }
}

struct KeyPair {
    int curses;
    int plain;
    int alt;
};

constexpr KeyPair kKeys[] = {
    {CURSES_KEY_UP, KEY_UP, 0x9800},
    {CURSES_KEY_DOWN, KEY_DOWN, 0xA000},
    {CURSES_KEY_LEFT, KEY_LEFT, 0x9B00},
    {CURSES_KEY_RIGHT, KEY_RIGHT, 0x9D00},
    {CURSES_KEY_HOME, KEY_HOME, 0x9700},
    {CURSES_KEY_END, KEY_END, 0x9F00},
    {KEY_PPAGE, KEY_PGUP, 0x9900},
    {KEY_NPAGE, KEY_PGDN, 0xA100},
    {KEY_IC, KEY_INS, 0xA200},
    {KEY_DC, KEY_DEL, 0xA300},
    {KEY_BTAB, KEY_SHTAB, 0},
    {CURSES_KEY_BACKSPACE, KEY_BACKSPACE, 0x0E00},
    {CURSES_KEY_ENTER, KEY_ENTER, 0x1C00},
    // The keypad's corners, and the names some terminals give Home and End.
    {KEY_A1, KEY_HOME, 0x9700},
    {KEY_A3, KEY_PGUP, 0x9900},
    {KEY_C1, KEY_END, 0x9F00},
    {KEY_C3, KEY_PGDN, 0xA100},
    {KEY_FIND, KEY_HOME, 0x9700},
    {KEY_SELECT, KEY_END, 0x9F00},
    // Shifted keys read as the plain ones, as the BIOS gives them.
    {KEY_SR, KEY_UP, 0},
    {KEY_SF, KEY_DOWN, 0},
    {KEY_SLEFT, KEY_LEFT, 0},
    {KEY_SRIGHT, KEY_RIGHT, 0},
    {KEY_SHOME, KEY_HOME, 0},
    {KEY_SEND, KEY_END, 0},
    {KEY_SPREVIOUS, KEY_PGUP, 0},
    {KEY_SNEXT, KEY_PGDN, 0},
    {KEY_SIC, KEY_INS, 0},
    {KEY_SDC, KEY_DEL, 0},
};

// Function keys: xterm numbers Shift-F1 as F13, Ctrl-F1 as F25, Alt-F1 as F49.
int function_key(int n, bool alt) {
    auto f1_to_f12 = [](int k, int f1_f10_base, int f11_code) {
        return k <= 10 ? (f1_f10_base + k - 1) << 8 : (f11_code + k - 11) << 8;
    };
    if (n >= 1 && n <= 12) return alt ? f1_to_f12(n, 0x68, 0x8B) : f1_to_f12(n, 0x3B, 0x85);
    if (n >= 13 && n <= 24) return f1_to_f12(n - 12, 0x54, 0x87);
    if (n >= 25 && n <= 36) return f1_to_f12(n - 24, 0x5E, 0x89);
    if (n >= 49 && n <= 60) return f1_to_f12(n - 48, 0x68, 0x8B);
    return 0;
}

bool is_function_key(int code) {
    return code >= KEY_F(1) && code <= KEY_F(63);
}

// The plain key of a byte below 80h, as char_key gives it for printable ones.
int plain_key(int b) {
    if (b < 0x20) return control_key(b);
    if (b == 0x7F) return KEY_BACKSPACE;  // what terminals send for Backspace
    return scan_of(b) << 8 | b;
}

// Alt with a printable character; the digit row (1 .. =) has codes of its own.
int alt_printable(int c) {
    if (c == ' ') return KEY_SPACE;
    int scan = scan_of(c);
    if (scan >= 0x02 && scan <= 0x0D) return (scan + 0x76) << 8;
    return scan << 8;
}

// The cursor and editing keys with Alt and with Ctrl.
struct ModifiedKey {
    int plain, alt, ctrl;
};
constexpr ModifiedKey kModified[] = {
    {KEY_UP, 0x9800, 0x8D00},    {KEY_DOWN, 0xA000, 0x9100}, {KEY_LEFT, 0x9B00, 0x7300},
    {KEY_RIGHT, 0x9D00, 0x7400}, {KEY_HOME, 0x9700, 0x7700}, {KEY_END, 0x9F00, 0x7500},
    {KEY_PGUP, 0x9900, 0x8400},  {KEY_PGDN, 0xA100, 0x7600}, {KEY_INS, 0xA200, 0x9200},
    {KEY_DEL, 0xA300, 0x9300},
};

// xterm's modifier parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
bool has_alt(int modifier) {
    return modifier > 1 && ((modifier - 1) & 2);
}
bool has_ctrl(int modifier) {
    return modifier > 1 && ((modifier - 1) & 4);
}

int modified_key(int plain, int modifier) {
    for (const ModifiedKey& k : kModified) {
        if (k.plain != plain) continue;
        if (has_ctrl(modifier)) return k.ctrl;
        return has_alt(modifier) ? k.alt : plain;
    }
    return plain;
}

// F1 .. F12 with Shift, Ctrl or Alt (Shift as xterm's F13 onwards).
int modified_function_key(int n, int modifier) {
    if (has_alt(modifier)) return function_key(n, true);
    if (has_ctrl(modifier)) return function_key(n + 24, false);
    bool shift = modifier > 1 && ((modifier - 1) & 1);
    return function_key(shift ? n + 12 : n, false);
}

// The cursor keys by the final byte of ESC [ or ESC O.
struct FinalKey {
    char final;
    int key;
};
constexpr FinalKey kFinalKeys[] = {{'A', KEY_UP},   {'B', KEY_DOWN}, {'C', KEY_RIGHT},
                                   {'D', KEY_LEFT}, {'H', KEY_HOME}, {'F', KEY_END}};

// The key of a final byte after ESC [ or ESC O (0 for none).
int final_key(int final, int modifier) {
    for (const FinalKey& k : kFinalKeys)
        if (k.final == final) return modified_key(k.key, modifier);
    if (final == 'Z') return KEY_SHTAB;
    if (final >= 'P' && final <= 'S') return modified_function_key(final - 'P' + 1, modifier);
    return 0;
}

// The editing keys by the number of ESC [ number ~ (Home and End twice:
// VT220 and rxvt number them differently).
struct TildeKey {
    int number, key;
};
constexpr TildeKey kTildeKeys[] = {{1, KEY_HOME}, {2, KEY_INS},  {3, KEY_DEL},  {4, KEY_END},
                                   {5, KEY_PGUP}, {6, KEY_PGDN}, {7, KEY_HOME}, {8, KEY_END}};

// The key of ESC [ number ~ (0 for none).
int tilde_key(int number, int modifier) {
    for (const TildeKey& k : kTildeKeys)
        if (k.number == number) return modified_key(k.key, modifier);
    // F1-F5 11-15, F6-F10 17-21, F11 F12 23 24: the gaps are the VT's.
    constexpr int kFirst[] = {11, 17, 23}, kCount[] = {5, 5, 2}, kBase[] = {1, 6, 11};
    for (int g = 0; g < 3; ++g)
        if (number >= kFirst[g] && number < kFirst[g] + kCount[g])
            return modified_function_key(kBase[g] + number - kFirst[g], modifier);
    return 0;
}

// The key of a whole CSI sequence: its parameters (digits and semicolons,
// nothing else) and final byte; 0 when it is none the decoder knows.
int csi_key(const std::string& params, int final) {
    int numbers[2] = {0, 1};
    int count = 0;
    bool digits = false;
    for (char c : params) {
        if (c == ';') {
            if (++count > 1) return 0;
            numbers[count] = 0;
            digits = false;
        } else if (c >= '0' && c <= '9' && numbers[count] < 1000) {
            numbers[count] = numbers[count] * 10 + (c - '0');
            digits = true;
        } else {
            return 0;
        }
    }
    if (count == 1 && !digits) return 0;
    if (final == '~') return tilde_key(numbers[0], numbers[1]);
    if (!params.empty() && numbers[0] != 1) return 0;  // ESC [ 1 ; m A
    return final_key(final, numbers[1]);
}

}  // namespace

int bios_of_char(int cp) {
    if (cp >= 0 && cp < 0x80) return plain_key(cp);
    int byte = unicode_to_cp437(static_cast<char32_t>(cp));
    return byte >= 0x80 ? byte : 0;
}

int bios_of_alt_char(int cp) {
    switch (cp) {
        case 0x08:
        case 0x7F:
            return 0x0E00;
        case 0x09:
            return 0xA500;
        case 0x0D:
            return 0x1C00;
        case 0x1B:
            return 0x0100;
        default:
            break;
    }
    return cp >= 0x20 && cp < 0x7F ? alt_printable(cp) : 0;
}

int bios_of_curses_key(int code) {
    if (is_function_key(code)) return function_key(code - KEY_F0, false);
    for (const KeyPair& k : kKeys) {
        if (k.curses == code) return k.plain;
    }
    return 0;
}

int bios_of_alt_curses_key(int code) {
    if (is_function_key(code)) return function_key(code - KEY_F0, true);
    for (const KeyPair& k : kKeys) {
        if (k.curses == code) return k.alt;
    }
    return 0;
}

const NamedKey kModifiedKeys[] = {
    {"kUP5", 0x8D00},     {"kDN5", 0x9100},  {"kLFT5", 0x7300}, {"kRIT5", 0x7400},
    {"kHOM5", 0x7700},    {"kEND5", 0x7500}, {"kPRV5", 0x8400}, {"kNXT5", 0x7600},
    {"kIC5", 0x9200},     {"kDC5", 0x9300},  {"kUP3", 0x9800},  {"kDN3", 0xA000},
    {"kLFT3", 0x9B00},    {"kRIT3", 0x9D00}, {"kHOM3", 0x9700}, {"kEND3", 0x9F00},
    {"kPRV3", 0x9900},    {"kNXT3", 0xA100}, {"kIC3", 0xA200},  {"kDC3", 0xA300},
    {"kcbt2", KEY_SHTAB},  // the Linux console's second Shift-Tab
};
const int kModifiedKeyCount = sizeof(kModifiedKeys) / sizeof(kModifiedKeys[0]);

void KeyDecoder::add_key(int curses_code, int bios) {
    extra_[curses_code] = bios;
}

void KeyDecoder::clear() {
    state_ = GROUND;
    out_.clear();
}

bool KeyDecoder::waiting() const {
    return state_ != GROUND;
}

bool KeyDecoder::next(int* bios) {
    if (out_.empty()) return false;
    *bios = out_.front();
    out_.pop_front();
    return true;
}

void KeyDecoder::emit(int bios) {
    if (bios != 0) out_.push_back(bios);
}

int KeyDecoder::key_code(int curses_code) const {
    auto it = extra_.find(curses_code);
    return it != extra_.end() ? it->second : bios_of_curses_key(curses_code);
}

void KeyDecoder::feed(TermInput in) {
    switch (state_) {
        case GROUND:
            feed_ground(in);
            break;
        case ESCAPE:
            feed_escape(in);
            break;
        case CSI:
        case SS3:
        case LINUX_FKEY:
            feed_sequence(in);
            break;
    }
}

void KeyDecoder::feed_ground(TermInput in) {
    if (in.kind == TermInput::KEY) {
        emit(key_code(in.code));
    } else if (in.code == 0x1B) {
        state_ = ESCAPE;
    } else {
        emit(bios_of_char(in.code));
    }
}

void KeyDecoder::feed_escape(TermInput in) {
    state_ = GROUND;
    if (in.kind == TermInput::KEY) {
        int alt = extra_.count(in.code) ? 0 : bios_of_alt_curses_key(in.code);
        emit(alt != 0 ? alt : key_code(in.code));
        return;
    }
    switch (in.code) {
        case 0x1B:  // Esc pressed twice: the first one is a key of its own
            emit(KEY_ESC);
            state_ = ESCAPE;
            return;
        case '[':
            state_ = CSI;
            params_.clear();
            return;
        case 'O':
            state_ = SS3;
            return;
        default: {
            int alt = bios_of_alt_char(in.code);
            emit(alt != 0 ? alt : bios_of_char(in.code));
        }
    }
}

// A sequence curses did not recognise: parameter and intermediate bytes
// (20h-3Fh) run on, a final byte (40h-7Eh) ends it and gives its key if it
// has one, anything else breaks it off and is read on its own. The Linux
// console's F1-F5 are ESC [ [ A to E.
void KeyDecoder::feed_sequence(TermInput in) {
    bool is_char = in.kind == TermInput::CHAR;
    if (is_char && state_ == CSI && in.code >= 0x20 && in.code <= 0x3F) {
        if (params_.size() < 16) params_ += static_cast<char>(in.code);
        return;
    }
    if (is_char && state_ == CSI && in.code == '[' && params_.empty()) {
        state_ = LINUX_FKEY;
        return;
    }
    State was = state_;
    state_ = GROUND;
    if (!is_char || in.code < 0x40 || in.code > 0x7E) {
        feed_ground(in);
    } else if (was == CSI) {
        emit(csi_key(params_, in.code));
    } else if (was == SS3) {
        emit(final_key(in.code, 1));
    } else if (in.code >= 'A' && in.code <= 'E') {
        emit(function_key(in.code - 'A' + 1, false));
    }
}

void KeyDecoder::timeout() {
    switch (state_) {
        case ESCAPE:
            emit(KEY_ESC);
            break;
        case CSI:
            if (params_.empty()) emit(alt_printable('['));
            break;
        case LINUX_FKEY:
            break;
        case SS3:
            emit(alt_printable('O'));
            break;
        case GROUND:
            break;
    }
    state_ = GROUND;
}
