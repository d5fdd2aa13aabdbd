// The help file VEXALO.HLP: a header line "*I...", an index of 36-byte
// records, then the category texts as lines with "*P" page breaks and an
// "*E" end. These readers work on an open FILE* and never trust a byte of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#pragma pack(push, 1)
struct help_index_entry {
    int16_t cat_number;
    char cat_name[30];    // NUL-terminated, at most 29 characters
    int32_t text_offset;  // -1 ends the index
};
#pragma pack(pop)
static_assert(sizeof(help_index_entry) == 36);
static_assert(offsetof(help_index_entry, cat_name) == 2);
static_assert(offsetof(help_index_entry, text_offset) == 32);

constexpr int HELP_LINE_MAX = 79;  // bytes of one line read, line feed included
constexpr int HELP_NAME_MAX = 29;  // characters of a category name
constexpr int32_t HELP_INDEX_END = -1;

enum class HelpLineKind { text, page_break, end };

struct HelpLine {
    HelpLineKind kind = HelpLineKind::end;
    char text[HELP_LINE_MAX + 1] = {};  // the bytes read, NUL-terminated
    int len = 0;                        // bytes read (the text may hold a NUL of the file)
};

// Reads the next line, at most 79 bytes up to and including a line feed. A
// read that reaches the end of the file is the end of the text, and so is a
// line beginning "*E"; a line beginning "*P" is a page break (both either case).
HelpLineKind help_read_line(FILE* file, HelpLine& line);

// True when the two bytes open a marker line ("*P", "*E", "*I"), either case.
bool help_is_marker(const char* text, int len, char letter);

// One record of the index, or false at its end (the -1 record, a short read,
// or a file that does not begin with "*I"). Index i counts from 0.
bool help_index_read(FILE* file, int i, help_index_entry& entry);

// Look-ups: true when a record matches, the file then positioned at its text
// (the end of the file when the offset lies outside it). The first match wins.
bool help_seek_number(FILE* file, int16_t number);
bool help_seek_name(FILE* file, const char* name);

// The record's name as a bounded C string.
void help_entry_name(const help_index_entry& entry, char (&name)[HELP_NAME_MAX + 2]);
