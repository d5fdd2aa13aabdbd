/*
 * Handles count-prefixed strings, with pas_length deciding for the other two functions how many
 * bytes follow the count.
 */
#include "printer/pas_string.h"

#include <cstring>

int pas_length(const uint8_t* pas) {
    const int8_t count = static_cast<int8_t>(pas[0]);
    return count < 0 ? 0 : count;
}

void pas_to_c(uint8_t* buf) {
    const int n = pas_length(buf);
    // Source and destination overlap, which memcpy does not allow.
    std::memmove(buf, buf + 1, n);
    buf[n] = 0;
}

void strcpypas(uint8_t* dst, const uint8_t* src) {
    dst[0] = src[0];
    std::memcpy(dst + 1, src + 1, pas_length(src));
}
