// Printer definitions as readable text, compiled and printed back.
#include "printer/cfp_source.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <optional>

namespace {

constexpr uint8_t ESC = 27;

// The index is the byte value, so CONTROL_NAMES[27] is "ESC". control_code searches the table to
// read a name and format_bytes indexes it to write one, which keeps the two directions in step.
const char* const CONTROL_NAMES[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                       "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                       "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                       "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// The command slots under their source names, in record order: the eleven
// slots, then graphics_cmd[0] (end of job) and [1]..[7].
constexpr int ALL_SLOTS = COMMAND_SLOTS + GRAPHICS_CMDS;
// The position of a name is the index slot_of takes, so the order here must follow the record:
// index 11 is end_of_job, held in graphics_cmd[0], and index 12 is graphics_cmd[1].
const char* const SLOT_NAMES[ALL_SLOTS] = {
    "graphics_spacing",  "text_spacing",    "form_feed",       "bold_on",         "bold_off",
    "condensed_on",      "condensed_off",   "elite_pitch",     "pica_pitch",      "caption_gap",
    "graphics_line_end", "end_of_job",      "graphics_cmd[1]", "graphics_cmd[2]", "graphics_cmd[3]",
    "graphics_cmd[4]",   "graphics_cmd[5]", "graphics_cmd[6]", "graphics_cmd[7]"};

// Treats the command slots and the graphics_cmd array as one run of ALL_SLOTS entries, so that
// reading and printing can loop over a single index. i must lie in 0..ALL_SLOTS - 1; slot_index's
// -1 has to be sorted out before the call.
prn_command& slot_of(printer_def& def, int i) {
    return i < COMMAND_SLOTS ? command_slot(def, i) : def.graphics_cmd[i - COMMAND_SLOTS];
}

int slot_index(std::string_view word) {
    // A second spelling of end_of_job. Both give the same index, and set_slot records the slot
    // under its table name, so a section using both spellings is refused as giving end_of_job
    // twice.
    if (word == "graphics_cmd[0]") return COMMAND_SLOTS;
    for (int i = 0; i < ALL_SLOTS; ++i)
        if (word == SLOT_NAMES[i]) return i;
    return -1;
}

// ---- reading source -------------------------------------------------------

struct Token {
    enum Kind { WORD, NUMBER, TEXT, EQUALS } kind;
    std::string text;  // the word, or the bytes of a quoted text
    long value = 0;    // a number's value
};

class SourceError {
  public:
    explicit SourceError(std::string what) : what_(std::move(what)) {}
    const std::string& what() const { return what_; }

  private:
    std::string what_;
};

// Reads a whole word as a signed decimal or 0x number. Nothing is returned when a character does
// not fit the base, and tokenize then keeps the word as a WORD; that is how "DC2" or "fx" stays a
// name while "-5" and "0x1B" become numbers.
std::optional<long> parse_number(const std::string& word) {
    if (word.empty()) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (word[0] == '-' || word[0] == '+') {
        negative = word[0] == '-';
        i = 1;
    }
    int base = 10;
    // The prefix counts only with something after it. A bare "0x" stays in base 10, where the x is
    // no digit, so it ends up as a word.
    if (word.size() > i + 2 && word[i] == '0' && (word[i + 1] == 'x' || word[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign alone has no digits left here. The limit of 8 digits, counted after sign and prefix,
    // bounds the value built below; a longer run of digits is not a number at all and becomes a
    // word.
    if (i >= word.size() || word.size() - i > 8) return std::nullopt;
    long value = 0;
    for (; i < word.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
    }
    return negative ? -value : value;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The quoted text starting at line[*pos] (the opening quote).
std::string read_quoted(std::string_view line, size_t* pos) {
    std::string bytes;
    size_t i = *pos + 1;
    while (i < line.size() && line[i] != '"') {
        if (line[i] != '\\') {
            bytes.push_back(line[i++]);
            continue;
        }
        // A backslash as the last character of the line has nothing to escape. Leaving the loop
        // here lets the check for the closing quote report it.
        if (i + 1 >= line.size()) break;
        const char e = line[i + 1];
        if (e == '"' || e == '\\') {
            bytes.push_back(e);
            i += 2;
        } else if (e == 'x' && i + 3 < line.size() && hex_digit(line[i + 2]) >= 0 &&
                   hex_digit(line[i + 3]) >= 0) {
            // Exactly two hex digits are taken, so \x1BA is byte 27 (1 * 16 + 11) followed by the
            // letter A.
            bytes.push_back(
                static_cast<char>(hex_digit(line[i + 2]) * 16 + hex_digit(line[i + 3])));
            i += 4;
        } else {
            throw SourceError(std::string("unknown escape \\") + e + " in quoted text");
        }
    }
    if (i >= line.size()) throw SourceError("quoted text without its closing quote");
    *pos = i + 1;
    return bytes;
}

// Splits one source line into tokens. Blanks separate words but are not needed around quotes or
// "=", so "3=3 3" gives a number, an equals sign and two numbers. A line that is blank or holds
// just a comment gives an empty list, which cfp_parse skips.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Reached only outside quotes, because read_quoted moves i past the closing quote; a #
        // inside quoted text is therefore data.
        if (c == '#') break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '"') {
            tokens.push_back({Token::TEXT, read_quoted(line, &i)});
        } else if (c == '=') {
            tokens.push_back({Token::EQUALS, "="});
            ++i;
        } else {
            // The word has at least one character, since the branches above have dealt with blanks
            // and the three special characters. This guarantees that i moves forward.
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '#' && line[end] != '"' && line[end] != '=')
                ++end;
            std::string word(line.substr(i, end - i));
            if (auto n = parse_number(word))
                tokens.push_back({Token::NUMBER, word, *n});
            else
                tokens.push_back({Token::WORD, word});
            i = end;
        }
    }
    return tokens;
}

// The names are matched in capitals as they stand in the table; "esc" is not a control code. SP
// and DEL are handled apart because 32 and 127 lie outside the table.
std::optional<uint8_t> control_code(const std::string& word) {
    for (int i = 0; i < 32; ++i)
        if (word == CONTROL_NAMES[i]) return static_cast<uint8_t>(i);
    if (word == "SP") return static_cast<uint8_t>(' ');
    if (word == "DEL") return static_cast<uint8_t>(127);
    return std::nullopt;
}

// The bytes that tokens [from, to) spell.
std::string bytes_of(const std::vector<Token>& tokens, size_t from, size_t to) {
    // An empty range gives an empty string, which callers accept: a slot name with nothing after
    // it is an empty command, and "xlat 3 =" stores a replacement of length 0.
    std::string bytes;
    for (size_t i = from; i < to; ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::TEXT) {
            bytes += t.text;
        } else if (t.kind == Token::NUMBER) {
            if (t.value < 0 || t.value > 255)
                throw SourceError("byte " + t.text + " is outside 0..255");
            bytes.push_back(static_cast<char>(t.value));
        } else if (auto code = control_code(t.text)) {
            // An equals sign also comes this way. It matches no control code name, so a stray "="
            // in a command, or a second one in an xlat line, ends in the error below.
            bytes.push_back(static_cast<char>(*code));
        } else {
            throw SourceError("\"" + t.text +
                              "\" is not a byte (a number, a control code name or quoted text)");
        }
    }
    return bytes;
}

// Checks the range while the value is still a long, so the callers' casts to int16_t cannot change
// it: 70000 for rows_per_page is refused here instead of wrapping. The message quotes the number
// as it was written, hex included.
long word_value(const std::vector<Token>& tokens, const std::string& field, long low, long high) {
    if (tokens.size() != 2 || tokens[1].kind != Token::NUMBER)
        throw SourceError(field + " takes one number");
    const long v = tokens[1].value;
    if (v < low || v > high)
        throw SourceError(field + " " + tokens[1].text + " is outside " + std::to_string(low) +
                          ".." + std::to_string(high));
    return v;
}

// One printer's section as it is read, with what it has been given.
struct Section {
    // Starts out zeroed, so a slot that the source does not mention keeps a count of 0 and is
    // empty.
    printer_def def{};
    std::string language;
    int line = 0;
    // Names of the settings given so far, slots under their SLOT_NAMES spelling. A zero in def
    // cannot tell "not given" from "given as 0", so check_complete asks this list instead.
    std::vector<std::string> seen;

    void once(const std::string& field) {
        if (std::find(seen.begin(), seen.end(), field) != seen.end())
            throw SourceError(field + " given twice");
        seen.push_back(field);
    }
    bool has(const std::string& field) const {
        return std::find(seen.begin(), seen.end(), field) != seen.end();
    }
};

// Here tokens[0] is the slot's name and the rest spell its bytes. Numbers, names and quoted text
// may be mixed: ESC "A" 8 becomes the three bytes 27, 65, 8.
void set_slot(Section& s, int index, const std::vector<Token>& tokens) {
    s.once(SLOT_NAMES[index]);
    const std::string bytes = bytes_of(tokens, 1, tokens.size());
    // Must come before the copy, which writes bytes.size() bytes into the slot's fixed array.
    if (bytes.size() > PRN_COMMAND_MAX)
        throw SourceError(std::string(SLOT_NAMES[index]) + " has " + std::to_string(bytes.size()) +
                          " bytes, more than the 24 a command holds");
    prn_command& slot = slot_of(s.def, index);
    slot.count = static_cast<uint8_t>(bytes.size());
    std::memcpy(slot.bytes, bytes.data(), bytes.size());
}

// Adds one translation to the section. The first "=" splits the line, and each side may use the
// spellings bytes_of knows. Unlike the other settings xlat may be repeated, so it does not go
// through once(); the number of entries is what limits it.
void add_xlat(Section& s, const std::vector<Token>& tokens) {
    const auto equals = std::find_if(tokens.begin(), tokens.end(),
                                     [](const Token& t) { return t.kind == Token::EQUALS; });
    if (equals == tokens.end())
        throw SourceError("xlat takes a byte, \"=\" and the bytes sent instead");
    const size_t at = static_cast<size_t>(equals - tokens.begin());
    const std::string from = bytes_of(tokens, 1, at);
    if (from.size() != 1) throw SourceError("xlat translates exactly one byte");
    const std::string to = bytes_of(tokens, at + 1, tokens.size());
    if (to.size() > XLAT_TO_MAX)
        throw SourceError("xlat sends " + std::to_string(to.size()) +
                          " bytes, more than the 4 a translation holds");
    if (s.def.xlat_count >= XLAT_ENTRIES) throw SourceError("more than 5 xlat entries");
    // Entries fill up in source order, and the count doubles as the next free index. That is why
    // the limit is tested just before it.
    xlat_entry& e = s.def.xlat[s.def.xlat_count++];
    e.from = static_cast<uint8_t>(from[0]);
    // The first byte of to holds the length and the replacement starts at to[1]: "xlat 3 = 3 3"
    // stores from = 3 and to = 2, 3, 3.
    e.to[0] = static_cast<uint8_t>(to.size());
    std::memcpy(e.to + 1, to.data(), to.size());
}

// Handles one line inside a section. The caller has made sure that tokens[0] is a WORD. Slots and
// xlat are taken first and return, since they do their own checks for repeats; what follows is the
// settings that may appear once.
void set_field(Section& s, const std::vector<Token>& tokens) {
    const std::string& field = tokens[0].text;
    printer_def& d = s.def;
    if (const int index = slot_index(field); index >= 0) {
        set_slot(s, index, tokens);
        return;
    }
    if (field == "xlat") {
        add_xlat(s, tokens);
        return;
    }
    s.once(field);
    if (field == "language") {
        if (tokens.size() != 2 || tokens[1].kind != Token::WORD)
            throw SourceError("language takes one word");
        s.language = tokens[1].text;
    } else if (field == "graphics_mode") {
        // The two words stand for 1 and 0, and another number is kept as it is; printpixrow treats
        // whatever is not 1 as raster. An unknown word falls through to word_value, which refuses
        // it because it is not a number.
        if (tokens.size() == 2 && tokens[1].kind == Token::WORD && tokens[1].text == "column")
            d.graphics_mode = 1;
        else if (tokens.size() == 2 && tokens[1].kind == Token::WORD && tokens[1].text == "raster")
            d.graphics_mode = 0;
        else
            d.graphics_mode = static_cast<int16_t>(word_value(tokens, field, -32768, 32767));
    } else if (field == "dots_per_byte") {
        d.dots_per_byte = static_cast<int16_t>(word_value(tokens, field, 1, 8));
    } else if (field == "pics_per_row") {
        d.pics_per_row = static_cast<int16_t>(word_value(tokens, field, 1, MAX_PICS_PER_ROW));
    } else if (field == "rows_per_page") {
        d.rows_per_page = static_cast<int16_t>(word_value(tokens, field, 1, 32767));
    } else if (field == "dot_mask") {
        // The masks may be spelled in mixed ways as long as they come to 8 bytes in total. All 8
        // are needed even when dots_per_byte is smaller.
        const std::string masks = bytes_of(tokens, 1, tokens.size());
        if (masks.size() != sizeof d.dot_mask) throw SourceError("dot_mask takes 8 bytes");
        std::memcpy(d.dot_mask, masks.data(), masks.size());
    } else {
        throw SourceError("unknown setting \"" + field + "\"");
    }
}

// Checks the name before touching the section, then starts it afresh. The line number is kept
// because the section's completeness is judged much later, when the next printer line or the end
// of the text is reached.
void begin_section(Section& s, const std::vector<Token>& tokens, int line) {
    if (tokens.size() != 2 || tokens[1].kind != Token::TEXT)
        throw SourceError("printer takes its name in quotes");
    const std::string& name = tokens[1].text;
    if (name.empty() || name.size() > PRINTER_NAME_MAX)
        throw SourceError("a printer name has 1 to 30 characters, \"" + name + "\" has " +
                          std::to_string(name.size()));
    // Quoted text can hold \x00, but the name is used as a NUL-ended string, as in the messages of
    // check_complete, and would be cut there.
    if (name.find('\0') != std::string::npos) throw SourceError("a printer name cannot hold NUL");
    s = Section{};
    s.line = line;
    std::memcpy(s.def.name, name.data(), name.size());
}

// What a section must have given; the error names the section's first line.
void check_complete(const Section& s) {
    for (const char* field :
         {"graphics_mode", "dots_per_byte", "dot_mask", "pics_per_row", "rows_per_page"})
        if (!s.has(field))
            throw SourceError(std::string("printer \"") + s.def.name + "\" has no " + field);
    // Placing a picture adds a dot's mask to its byte: that sets the dot's bit
    // only when the masks in use are distinct single bits.
    const std::string printer = std::string("printer \"") + s.def.name + "\"";
    // Looks at the masks in use and no further: with dots_per_byte 7 the eighth may be 0, while a
    // 0 among the first seven is refused as not a single bit.
    for (int k = 0; k < s.def.dots_per_byte; ++k) {
        const uint8_t mask = s.def.dot_mask[k];
        if (!std::has_single_bit(mask))
            throw SourceError(printer + ": dot_mask " + std::to_string(mask) + " of dot " +
                              std::to_string(k) + " is not a single bit");
        // Comparing with the earlier dots is enough to find a repeat, and it lets the message name
        // the lower dot first.
        for (int other = 0; other < k; ++other)
            if (s.def.dot_mask[other] == mask)
                throw SourceError(printer + ": dot_mask " + std::to_string(mask) +
                                  " is given to dots " + std::to_string(other) + " and " +
                                  std::to_string(k));
    }
    // Printing picks graphics_cmd by the number of pictures in the row, and a row can hold fewer
    // than pics_per_row, so each count up to it needs its own command. With pics_per_row 3,
    // entries 1, 2 and 3 must be given.
    for (int n = 1; n <= s.def.pics_per_row; ++n) {
        const std::string slot = "graphics_cmd[" + std::to_string(n) + "]";
        if (!s.has(slot))
            throw SourceError(std::string("printer \"") + s.def.name + "\" prints " +
                              std::to_string(s.def.pics_per_row) + " pictures per row but has no " +
                              slot);
    }
}

// ---- printing source --------------------------------------------------------

bool printable(uint8_t b) {
    return b >= 0x20 && b < 0x7F;
}

// The reverse of read_quoted: the text it writes reads back as the same bytes. Quotes and
// backslashes get a backslash, and bytes outside 0x20..0x7E become \x with two digits, so byte 27
// is written \x1B.
std::string quote(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (printable(b)) {
            out += c;
        } else {
            static const char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out + "\"";
}

// How many value bytes an ESC/P (and Proprinter) command takes after its
// letter, and whether bit-image data follows them.
int escape_parameters(uint8_t command, bool* image) {
    *image = false;
    // This table affects how a command is spelled, not which bytes it has. A letter missing here
    // gets 0 values, and format_bytes then writes the following bytes by its general rules.
    switch (command) {
        case 'K':
        case 'L':
        case 'Y':
        case 'Z':
            *image = true;
            return 2;
        // One more than for K, L, Y and Z, because a mode byte comes first. The column count is
        // the last two values in both groups, which is what format_bytes relies on.
        case '*':
            *image = true;
            return 3;
        case 'A':
        case '3':
        case 'J':
        case 'Q':
        case 'l':
        case 'N':
        case '!':
        case 'W':
        case 'x':
        case 'k':
        case 'U':
        case 'S':
        case 'C':
        case 'R':
        case 't':
        case 'p':
        case 'w':
        case '+':
        case 'I':
        case 'j':
            return 1;
        default:
            return 0;
    }
}

// Bytes of one command, written so that their sense shows: control codes by
// name, the letter after ESC quoted and its values as numbers, a PCL
// sequence (ESC, a sign character, a letter group) quoted whole.
std::string format_bytes(const uint8_t* bytes, int n) {
    std::vector<std::string> parts;
    int i = 0;
    // Writes up to count bytes as decimal numbers and moves i past them. It stops at n, so a
    // command cut off in the middle of its values is printed as far as it goes.
    auto numbers = [&](int count) {
        for (int k = 0; k < count && i < n; ++k) parts.push_back(std::to_string(bytes[i++]));
    };
    while (i < n) {
        const uint8_t b = bytes[i];
        // An ESC with nothing after it is left to the control code branch below, which writes it
        // by name.
        if (b == ESC && i + 1 < n) {
            parts.push_back("ESC");
            const uint8_t c = bytes[++i];
            // The second character separates PCL from ESC/P: in ESC "*b15W" the * is followed by a
            // letter from 0x60 up, while the ESC/P graphics command ESC "*" has a small mode
            // number there.
            if (c >= 0x21 && c <= 0x2F && i + 1 < n && bytes[i + 1] >= 0x60 &&
                bytes[i + 1] <= 0x7E) {
                int end = i + 1;
                // The sequence runs to its first character in 0x40..0x5E, normally a capital
                // letter, which the next step includes: "*b15W" ends with the W. Without one it
                // ends at the first unprintable byte or at n.
                while (end < n && printable(bytes[end]) &&
                       !(bytes[end] >= 0x40 && bytes[end] <= 0x5E))
                    ++end;
                if (end < n && printable(bytes[end])) ++end;
                parts.push_back(quote(
                    {reinterpret_cast<const char*>(bytes + i), static_cast<size_t>(end - i)}));
                i = end;
                continue;
            }
            parts.push_back(printable(c) ? quote({reinterpret_cast<const char*>(&c), 1})
                                         : std::to_string(c));
            ++i;
            bool image;
            const int params = escape_parameters(c, &image);
            const int first = i;
            numbers(params);
            // The column count can be read only when the values are all there; in a shorter
            // command bytes[i - 2] could be the letter itself.
            if (image && i - first == params) {
                // Low byte first: 120 0 is 120 columns and 208 2 is 208 + 512 = 720. A
                // graphics_cmd normally ends here because the dots are sent separately, and
                // numbers() then adds nothing.
                const int columns = bytes[i - 2] + 256 * bytes[i - 1];
                numbers(columns);
            }
        } else if (b < 32 || b == 127) {
            parts.push_back(b == 127 ? "DEL" : CONTROL_NAMES[b]);
            ++i;
        } else if (printable(b)) {
            int end = i;
            while (end < n && printable(bytes[end])) ++end;
            parts.push_back(
                quote({reinterpret_cast<const char*>(bytes + i), static_cast<size_t>(end - i)}));
            i = end;
        } else {
            // Bytes from 128 up have neither a name nor a printable form, so they are written as
            // numbers, which bytes_of accepts.
            parts.push_back(std::to_string(b));
            ++i;
        }
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

std::string field_line(const std::string& field, const std::string& value,
                       const std::string& comment = "") {
    std::string line = "    " + field;
    // Values line up 18 characters after the indent: graphics_mode has 13 letters and gets 5
    // blanks. Longer names still get one blank. An empty value leaves the name alone, which reads
    // back as an empty slot.
    if (!value.empty()) line += std::string(field.size() < 18 ? 18 - field.size() : 1, ' ') + value;
    if (!comment.empty()) line += "  # " + comment;
    return line + "\n";
}

// Warns that cfp_parse would refuse the printed value. The bounds passed by cfp_format have to
// agree with those in set_field; an empty result makes field_line leave the comment out.
std::string range_note(long v, long low, long high) {
    return v < low || v > high
               ? "outside " + std::to_string(low) + ".." + std::to_string(high) + ": refused"
               : "";
}

}  // namespace

bool cfp_parse(std::string_view text, const std::string& file_name,
               std::vector<printer_def>* printers, std::string* error) {
    return cfp_parse(text, file_name, printers, nullptr, error);
}

bool cfp_parse(std::string_view text, const std::string& file_name,
               std::vector<printer_def>* printers, std::vector<std::string>* languages,
               std::string* error) {
    // Printers are added as their sections end, so after a failure the list may hold those that
    // came before the faulty one. With languages given, both lists have the same length and order.
    printers->clear();
    if (languages) languages->clear();
    std::optional<Section> section;
    int line_number = 0;
    // A section is checked when it ends; its faults name its first line.
    auto finish = [&](const Section& s) {
        const int current = line_number;
        // When check_complete throws, the line below that restores the number is not reached, and
        // the message carries the section's first line.
        line_number = s.line;
        check_complete(s);
        line_number = current;
        printers->push_back(s.def);
        if (languages) languages->push_back(s.language);
    };
    try {
        size_t start = 0;
        // The equals sign lets an empty text, or the empty piece after a final newline, count as
        // one last line; start then becomes size + 1 and the loop ends.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++line_number;
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::vector<Token> tokens = tokenize(line);
            start = end + 1;
            if (tokens.empty()) continue;
            if (tokens[0].kind != Token::WORD)
                throw SourceError("a line begins with the name of a setting");
            if (tokens[0].text == "printer") {
                // The previous section has to be checked and stored before emplace() replaces it.
                // It also has to be counted by the limit below, so that the 41st printer line is
                // the one refused.
                if (section) finish(*section);
                if (printers->size() >= CFP_MAX_PRINTERS)
                    throw SourceError("more than 40 printers");
                section.emplace();
                begin_section(*section, tokens, line_number);
                continue;
            }
            if (!section) throw SourceError("\"" + tokens[0].text + "\" before the first printer");
            set_field(*section, tokens);
        }
        if (!section) {
            // The fault belongs to no line, and 0 keeps the number out of the message.
            line_number = 0;
            throw SourceError("no printer defined");
        }
        // No further printer line follows the last section, so it is finished here, inside the try
        // block because its check can throw too.
        finish(*section);
    } catch (const SourceError& e) {
        // Built piece by piece: g++ 12 at -O3 gives a false -Wrestrict on a
        // chain of string additions.
        *error = file_name;
        *error += ':';
        if (line_number > 0) *error += std::to_string(line_number) + ":";
        *error += ' ';
        *error += e.what();
        return false;
    }
    return true;
}

std::string cfp_format(const printer_def& def) {
    // A name read from a record may fill the field without a NUL, so its length is bounded by the
    // field.
    std::string out = "printer " + quote({def.name, strnlen(def.name, sizeof def.name)});
    if (strnlen(def.name, sizeof def.name) == sizeof def.name)
        out += "  # the name has no end in the record";
    out += "\n";
    const long mode = def.graphics_mode;
    out += field_line("graphics_mode", mode == 1   ? "column"
                                       : mode == 0 ? "raster"
                                                   : std::to_string(mode));
    out += field_line("dots_per_byte", std::to_string(def.dots_per_byte),
                      range_note(def.dots_per_byte, 1, 8));
    std::string masks;
    for (uint8_t m : def.dot_mask) {
        if (!masks.empty()) masks += ' ';
        masks += std::to_string(m);
    }
    out += field_line("dot_mask", masks);
    out += field_line("pics_per_row", std::to_string(def.pics_per_row),
                      range_note(def.pics_per_row, 1, 7));
    out += field_line("rows_per_page", std::to_string(def.rows_per_page),
                      range_note(def.rows_per_page, 1, 32767));
    // slot_of hands out a reference that can be written through and so needs a def that is not
    // const; the copy is not changed.
    printer_def copy = def;
    for (int i = 0; i < ALL_SLOTS; ++i) {
        const prn_command& slot = slot_of(copy, i);
        // A record from a file may claim more bytes than a slot has. The bounded length is what
        // gets printed, and the note shows it beside the record's own count.
        const int n = command_length(slot);
        const std::string note = n != slot.count
                                     ? "the record's count is " + std::to_string(slot.count) +
                                           ", " + std::to_string(n) + " sent"
                                     : "";
        out += field_line(SLOT_NAMES[i], format_bytes(slot.bytes, n), note);
    }
    if (xlat_entries_used(def) != def.xlat_count)
        out += "    # the record's xlat_count is " + std::to_string(def.xlat_count) + "\n";
    for (int i = 0; i < xlat_entries_used(def); ++i) {
        const xlat_entry& e = def.xlat[i];
        // The byte "=" comes out in quotes, so tokenize does not take it for the separator when
        // the line is read back.
        out += field_line(
            "xlat", format_bytes(&e.from, 1) + " = " + format_bytes(e.to + 1, xlat_length(e)));
    }
    return out;
}

// Records are written as they lie in memory, so the member order, sizes and padding of printer_def
// are the file format: changing them changes the files.
std::string cfp_image(const std::vector<printer_def>& printers) {
    std::string image = {static_cast<char>(CFP_MARK), static_cast<char>(CFP_VERSION)};
    for (const printer_def& def : printers)
        image.append(reinterpret_cast<const char*>(&def), sizeof def);
    return image;
}

bool cfp_read_image(const std::string& bytes, bool as_config, std::vector<printer_def>* printers,
                    std::string* error, std::string* note) {
    // Both are emptied before the checks, so a failed call leaves no printers or note from an
    // earlier one. The error is written on failure alone.
    printers->clear();
    note->clear();
    const cfp_header header = cfp_check_header(bytes);
    if (header == cfp_header::too_short || header == cfp_header::not_marked) {
        *error =
            as_config
                ? "not a version 3 configuration file (load and save it in Vexalo to upgrade it)"
                : "not a printer definition file (no \"v\" mark)";
        return false;
    }
    // The too short case has returned above, before the version byte is read. It is shown as
    // signed, so 255 appears as -1.
    if (header != cfp_header::usable) {
        *error = "version " + std::to_string(static_cast<signed char>(bytes[1])) + ", not 3";
        return false;
    }
    if (as_config) {
        // The record is copied from a fixed offset, so the length has to be checked first.
        if (bytes.size() < CFG_FILE_BYTES) {
            *error = "a configuration file of " + std::to_string(bytes.size()) +
                     " bytes, fewer than 829";
            return false;
        }
        printer_def def;
        // Copied because the bytes of a string need not be aligned for a printer_def.
        std::memcpy(&def, bytes.data() + CFG_PRINTER_OFFSET, sizeof def);
        printers->push_back(def);
        return true;
    }
    size_t ignored = 0;
    *printers = cfp_records(bytes, &ignored);
    if (ignored > 0)
        *note = std::to_string(ignored) + " bytes after the last record read are ignored";
    return true;
}
