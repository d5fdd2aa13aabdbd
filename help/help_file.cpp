/*
 * Reads lines, index records and category texts through a FILE* the caller has opened. Nothing is
 * remembered between calls: each look-up rewinds, checks the header line again and takes the index
 * to begin where that line ends. All of them move the file position.
 */
#include "help/help_file.h"

#include <strings.h>

#include <cstring>

// The letter must be given in upper case, as its lower-case form is reached by adding to it.
bool help_is_marker(const char* text, int len, char letter) {
    return len >= 2 && text[0] == '*' && (text[1] == letter || text[1] == letter + ('a' - 'A'));
}

HelpLineKind help_read_line(FILE* file, HelpLine& line) {
    line.len = 0;
    bool reached_end = false;
    // A longer line comes back in pieces over several calls, and a piece cut by this limit has no
    // line feed.
    while (line.len < HELP_LINE_MAX) {
        int c = std::fgetc(file);
        if (c == EOF) {
            reached_end = true;
            break;
        }
        line.text[line.len++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    line.text[line.len] = '\0';
    if (reached_end)
        line.kind = HelpLineKind::end;
    else if (help_is_marker(line.text, line.len, 'E'))
        line.kind = HelpLineKind::end;
    else if (help_is_marker(line.text, line.len, 'P'))
        line.kind = HelpLineKind::page_break;
    else
        line.kind = HelpLineKind::text;
    return line.kind;
}

// The offset of the first index record, or -1 when the file does not begin
// with an "*I" header line.
static long help_index_start(FILE* file) {
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    HelpLine header;
    help_read_line(file, header);
    if (!help_is_marker(header.text, header.len, 'I')) return -1;
    return std::ftell(file);
}

static bool help_read_entry(FILE* file, help_index_entry& entry) {
    if (std::fread(&entry, sizeof entry, 1, file) != 1) return false;
    return entry.text_offset != HELP_INDEX_END;
}

bool help_index_read(FILE* file, int i, help_index_entry& entry) {
    long start = help_index_start(file);
    if (start < 0 || i < 0) return false;
    // With a 45-byte header line, record 2 lies at 45 + 2 * 36 = 117. An end record before i goes
    // unnoticed, so callers count up from 0 and stop at the first false.
    if (std::fseek(file, start + static_cast<long>(i) * sizeof entry, SEEK_SET) != 0) return false;
    return help_read_entry(file, entry);
}

void help_entry_name(const help_index_entry& entry, char (&name)[HELP_NAME_MAX + 2]) {
    // The field may fill all 30 bytes without a NUL; name has 31, so the terminator fits.
    size_t n = strnlen(entry.cat_name, sizeof entry.cat_name);
    std::memcpy(name, entry.cat_name, n);
    name[n] = '\0';
}

// Positions the file at the record's text; an offset the file cannot reach
// leaves it at its end, which reads as an empty text.
static void help_seek_text(FILE* file, const help_index_entry& entry) {
    if (entry.text_offset < 0 || std::fseek(file, entry.text_offset, SEEK_SET) != 0)
        std::fseek(file, 0, SEEK_END);
}

// Walks the records in file order. A match moves the file from the index to the text, so the walk
// cannot be resumed.
template <class Match>
static bool help_seek_first(FILE* file, Match match) {
    if (help_index_start(file) < 0) return false;
    help_index_entry entry;
    while (help_read_entry(file, entry)) {
        if (match(entry)) {
            help_seek_text(file, entry);
            return true;
        }
    }
    return false;
}

bool help_seek_number(FILE* file, int16_t number) {
    return help_seek_first(file,
                           [number](const help_index_entry& e) { return e.cat_number == number; });
}

bool help_seek_name(FILE* file, const char* name) {
    return help_seek_first(file, [name](const help_index_entry& e) {
        char own[HELP_NAME_MAX + 2];
        help_entry_name(e, own);
        return strcasecmp(own, name) == 0;
    });
}
