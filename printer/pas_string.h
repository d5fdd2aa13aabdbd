// Length-prefixed strings: a count byte, then the bytes, no terminator. The
// count is signed: 128 and up mean empty.
#pragma once

#include <cstdint>

// The string's length: its signed count, 0 when negative.
int pas_length(const uint8_t* pas);

// Turns the string in buf into a NUL-terminated one in place; buf must hold
// pas_length + 1 bytes.
void pas_to_c(uint8_t* buf);
// Copies the count byte and the bytes it counts from src to dst.
void strcpypas(uint8_t* dst, const uint8_t* src);
