// Text from outside (a path, a name read from a file, an option's value) as
// a message shows it, so that nothing in it reaches the terminal as a
// command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Control bytes (0x01-0x1F, 0x7F, and NUL) as \xHH, every other byte as it
// is.
std::string shown_text(std::string_view text);

// Appends the byte as \xHH (two upper-case hex digits).
void append_byte_escape(std::string& out, uint8_t byte);
