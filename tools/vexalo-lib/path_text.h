// Paths and names from a collection, which may hold any byte, made safe to
// print: for a person, and as JSON strings for scripts.
#pragma once

#include <string>

// The text with every control byte (and DEL) shown as '?'.
std::string printable_path(const std::string& text);

// The text as a JSON string, quotes included: valid UTF-8 passes through;
// control bytes, and bytes that are not UTF-8, are written \u00XX (the byte's
// value, so that a script can take it back).
std::string json_string(const std::string& text);
