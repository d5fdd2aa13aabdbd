// Length-prefixed strings: a count byte n, then n bytes, no terminator. The
// count is taken as signed, so a count of 128 or more stands for an empty
// string.
#pragma once

#include <cstdint>

// The number of bytes a length-prefixed string holds: its count byte taken
// as signed, and 0 when that is negative.
int pas_length(const uint8_t* pas);

// Turns the string in buf into a NUL-terminated one in place; buf must hold
// pas_length + 1 bytes.
void pas_to_c(uint8_t* buf);
// Copies the count byte and the bytes it counts from src to dst.
void strcpypas(uint8_t* dst, const uint8_t* src);
