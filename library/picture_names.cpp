/*
 * Converts picture names between 16-byte records, UTF-8 text and file names. On the way out,
 * name_part first cuts the record at its NUL or at 16 bytes, and the other functions see only that
 * part. On the way in, text is decoded one code point at a time and mapped to code page 437. There
 * name_from_text refuses what it cannot carry exactly, while name_from_file_name drops, replaces
 * or cuts and still returns a name.
 */
#include "library/picture_names.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/cp437.h"
#include "platform/shown_text.h"

namespace {

constexpr size_t NAME_MAX_BYTES = 16;
constexpr size_t FILE_NAME_MAX = 15;  // a name from a file name leaves room for its NUL

// Leaves out 0x00: name_part ends names there, and the readers of text test for it themselves.
bool is_control(uint8_t byte) {
    return (byte >= 0x01 && byte < 0x20) || byte == 0x7F;
}

std::string_view name_part(std::string_view record) {
    record = record.substr(0, NAME_MAX_BYTES);
    const size_t nul = record.find('\0');
    return nul == std::string_view::npos ? record : record.substr(0, nul);
}

// The next code point of UTF-8 text; U+FFFD for a malformed sequence (one
// byte is taken then).
char32_t next_code_point(std::string_view text, size_t* i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(*i);
    int more = lead < 0x80             ? 0
               : (lead & 0xE0) == 0xC0 ? 1
               : (lead & 0xF0) == 0xE0 ? 2
               : (lead & 0xF8) == 0xF0 ? 3
                                       : -1;
    // Needs *i to be inside the text. A sequence that the text ends in the middle of counts as
    // malformed, which keeps the loop below from reading past the end.
    if (more < 0 || *i + more >= text.size()) {
        ++*i;
        return U'\uFFFD';
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9, more is 1 and the mask 0x1F,
    // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9, which is é.
    char32_t u = more == 0 ? lead : lead & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        if ((byte(*i + k) & 0xC0) != 0x80) {
            ++*i;
            return U'\uFFFD';
        }
        u = (u << 6) | (byte(*i + k) & 0x3F);
    }
    *i += more + 1;
    return u;
}

// An escape as shown_name writes it, at text[*i] (a backslash): the byte
// it stands for, or -1 when it is none (a NUL would end the name).
int escaped_byte(std::string_view text, size_t* i) {
    if (text.substr(*i, 2) == "\\\\") {
        *i += 2;
        return '\\';
    }
    const std::string hex(text.substr(*i, 4));
    // Both digits are checked before stoul runs, so it cannot throw. "\x4" at the end of the text
    // is too short and gives -1, with *i left where it was.
    if (hex.size() != 4 || hex[1] != 'x' || !std::isxdigit(static_cast<unsigned char>(hex[2])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[3])))
        return -1;
    const int value = static_cast<int>(std::stoul(hex.substr(2), nullptr, 16));
    if (value == 0) return -1;
    *i += 4;
    return value;
}

}  // namespace

std::string shown_name(std::string_view record, bool utf8) {
    std::string out;
    for (const char c : name_part(record)) {
        const auto byte = static_cast<uint8_t>(c);
        if (is_control(byte) || (!utf8 && byte > 0x7E)) {
            append_byte_escape(out, byte);
        } else if (c == '\\') {
            // Doubled so that name_from_text can tell a real backslash from the start of an
            // escape.
            out += "\\\\";
        } else {
            append_utf8(out, cp437_to_unicode(byte));
        }
    }
    return out;
}

int first_control_byte(std::string_view record) {
    const std::string_view name = name_part(record);
    for (size_t i = 0; i < name.size(); ++i)
        if (is_control(static_cast<uint8_t>(name[i]))) return static_cast<int>(i);
    return -1;
}

std::string file_safe_name(std::string_view record) {
    return file_safe_text(name_part(record));
}

std::string file_safe_text(std::string_view text) {
    std::string out;
    // A run of dropped characters is only remembered here, and its '_' is written when a kept
    // character follows. "MR. & MRS!" gives "MR_MRS": the "!" leaves a gap that is never written.
    bool gap = false;
    for (const char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!keep) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out += '_';
        gap = false;
        out += c;
    }
    return out;
}

// When this returns false, *record may hold the part converted so far.
bool name_from_text(std::string_view utf8, std::string* record, std::string* error) {
    record->clear();
    for (size_t i = 0; i < utf8.size();) {
        if (utf8[i] == '\\') {
            const int byte = escaped_byte(utf8, &i);
            if (byte < 0) {
                *error = "a backslash that starts neither \\\\ nor \\xHH (HH not 00)";
                return false;
            }
            *record += static_cast<char>(byte);
            continue;
        }
        const char32_t u = next_code_point(utf8, &i);
        // ASCII code points are their own bytes; only the rest go through the code page mapping,
        // where a negative result means no match.
        const int byte = u < 0x80 ? static_cast<int>(u) : unicode_to_cp437(u);
        if (u == U'\uFFFD' || byte < 0) {
            *error = "a character that code page 437 does not have";
            return false;
        }
        // Tested on the mapped byte, so a symbol that maps to a control code is refused too.
        // Escapes were appended above without this test, which is how a control byte can be given
        // on purpose.
        if (byte == 0 || is_control(static_cast<uint8_t>(byte))) {
            *error = "a control character, which a caption prints as a blank";
            return false;
        }
        *record += static_cast<char>(byte);
    }
    // Counts record bytes, after decoding: "\x1B" is four characters of text but one byte here.
    if (record->size() > NAME_MAX_BYTES) {
        *error = "longer than 16 characters";
        return false;
    }
    return true;
}

std::string name_from_file_name(std::string_view path, bool* cut) {
    const size_t slash = path.rfind('/');
    std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = stem.rfind('.');
    // Only the last extension goes, so "a.b.png" gives "a.b". A dot in first place is no
    // extension, and ".png" stays whole.
    if (dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
    // The picture number export puts in front ("007-CIRCLE_7").
    const size_t digits = stem.find_first_not_of("0123456789");
    // For "007-CIRCLE_7" digits is 3 and "CIRCLE_7" remains. A stem that is all digits, such as
    // "12", and one with nothing after the dash, such as "007-", are kept as they are.
    if (digits > 0 && digits != std::string_view::npos && stem[digits] == '-' &&
        digits + 1 < stem.size())
        stem = stem.substr(digits + 1);
    std::string name;
    for (size_t i = 0; i < stem.size();) {
        const char32_t u = next_code_point(stem, &i);
        const int byte = u == U'_' ? ' ' : u < 0x80 ? static_cast<int>(u) : unicode_to_cp437(u);
        if (byte == 0 || (byte > 0 && is_control(static_cast<uint8_t>(byte)))) continue;
        name += byte < 0 ? '?' : static_cast<char>(byte);
    }
    *cut = name.size() > FILE_NAME_MAX;
    // Each character is one byte by now, so the cut cannot split one.
    if (*cut) name.resize(FILE_NAME_MAX);
    return name;
}
