// Picture names between their records and people: a name record holds up to
// 16 bytes of the PC character set (code page 437), ended by the first NUL;
// people read and write them as UTF-8 text.
#pragma once

#include <string>
#include <string_view>

#include "platform/shown_text.h"  // messages show names with shown_text

// The name of a record as a person reads it: its bytes up to the first NUL
// (at most 16), code page 437 shown as Unicode, control bytes (0x01-0x1F,
// 0x7F) and backslashes escaped as \xHH and \\. Without utf8, bytes above
// 0x7E are escaped too, so that the text is plain ASCII.
std::string shown_name(std::string_view record, bool utf8);

// The index of the first control byte of the name, or -1 when it has none.
int first_control_byte(std::string_view record);

// The name as file names may carry it: letters, digits, '-' and '_', every
// other run of characters one '_', none at either end.
std::string file_safe_name(std::string_view record);
// The same of any text, the gallery's shown names among them.
std::string file_safe_text(std::string_view text);

// A name given as UTF-8 text, as the bytes of its record (at most 16 bytes
// of code page 437), read back the way shown_name writes it: \\ is a
// backslash and \xHH the byte HH (any but 00, a control byte included).
// False with *error set when a character has no place in code page 437 or
// would reach the printer as a control without being escaped, a backslash
// starts no escape, or the name is longer than 16.
bool name_from_text(std::string_view utf8, std::string* record, std::string* error);

// The name an image's file name gives: the file name without its directory,
// its extension and a leading picture number with its dash ("007-"), '_'
// read as a blank, characters code page 437 lacks as '?',
// cut to 15 characters (*cut set when that happened).
std::string name_from_file_name(std::string_view path, bool* cut);
