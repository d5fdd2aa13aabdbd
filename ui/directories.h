// The library directory settings: the "Directories" form for all three
// directories, the single-directory form of a library list's "(New Dir)",
// and the check every directory field passes.
#pragma once

void set_directories();
// label: the library kind, at most 56 characters; directory: that kind's
// field of the configuration record (DIR_MAX + 1 bytes).
void set_one_directory(const char* label, char* directory);
// The field's text, padded with blanks: 0 when it is a valid directory text
// (a missing final backslash is added in the field), else the 1-based
// position to correct, after the message.
int check_directory(char* text);
