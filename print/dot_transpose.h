// Turns rows of library dots into the column bytes of printer graphics, 16
// library bytes (128 dot columns) at a time: an 8 x 8 bit transposition of
// every byte column of eight dot rows, done on whole vectors.
#pragma once

#include <cstdint>
#include <cstring>

namespace dot_transpose {

using bytes16 = uint8_t __attribute__((vector_size(16)));
using words8 = uint16_t __attribute__((vector_size(16)));
using words4 = uint32_t __attribute__((vector_size(16)));
using words2 = uint64_t __attribute__((vector_size(16)));

constexpr int LANES = 16;

inline bool is_zero(bytes16 v) {
    const words2 w = reinterpret_cast<words2>(v);
    return (w[0] | w[1]) == 0;
}

// Lanes 0 to width - 1 set, the others clear.
inline bytes16 lanes_below(int width) {
    const bytes16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return reinterpret_cast<bytes16>(lane < static_cast<uint8_t>(width));
}

// The first width bytes at p (lanes is lanes_below(width)), the other lanes
// 0. end is the end of the readable bytes: a full load is used only when it
// stays before it.
[[gnu::noinline]] inline bytes16 load_near_end(const uint8_t* p, int width) {
    bytes16 v{};
    std::memcpy(&v, p, static_cast<size_t>(width));
    return v;
}
[[gnu::always_inline]] inline bytes16 load(const uint8_t* p, int width, bytes16 lanes,
                                           const uint8_t* end) {
    if (end - p < LANES) return load_near_end(p, width);
    bytes16 v;
    std::memcpy(&v, p, LANES);
    return v & lanes;
}

// Lane i + 1 of the result is lane i of v; lane 0 is 0.
inline bytes16 next_lane(bytes16 v) {
    return __builtin_shufflevector(bytes16{}, v, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                   28, 29, 30);
}

// Exchanges the bits of a selected by mask with the bits of b that lie shift
// places higher in their byte.
[[gnu::always_inline]] inline void exchange(bytes16& a, bytes16& b, int shift, uint64_t mask) {
    words2 x = reinterpret_cast<words2>(a), y = reinterpret_cast<words2>(b);
    const words2 t = ((y >> shift) ^ x) & mask;
    x ^= t;
    y ^= t << shift;
    a = reinterpret_cast<bytes16>(x);
    b = reinterpret_cast<bytes16>(y);
}

inline bytes16 low8(bytes16 a, bytes16 b) {
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
inline bytes16 high8(bytes16 a, bytes16 b) {
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                   31);
}
inline bytes16 low16(bytes16 a, bytes16 b) {
    return reinterpret_cast<bytes16>(__builtin_shufflevector(
        reinterpret_cast<words8>(a), reinterpret_cast<words8>(b), 0, 8, 1, 9, 2, 10, 3, 11));
}
inline bytes16 high16(bytes16 a, bytes16 b) {
    return reinterpret_cast<bytes16>(__builtin_shufflevector(
        reinterpret_cast<words8>(a), reinterpret_cast<words8>(b), 4, 12, 5, 13, 6, 14, 7, 15));
}
inline bytes16 low32(bytes16 a, bytes16 b) {
    return reinterpret_cast<bytes16>(__builtin_shufflevector(
        reinterpret_cast<words4>(a), reinterpret_cast<words4>(b), 0, 4, 1, 5));
}
inline bytes16 high32(bytes16 a, bytes16 b) {
    return reinterpret_cast<bytes16>(__builtin_shufflevector(
        reinterpret_cast<words4>(a), reinterpret_cast<words4>(b), 2, 6, 3, 7));
}

// rows[i], lane c: library byte c of the dot row whose dots take bit 7 - i
// of the column bytes (the most significant bit of a library byte being its
// leftmost dot). Gives the 128 column bytes in order: out byte 8c + j is the
// column of dot j of library byte c, its bit 7 - i the dot of rows[i].
[[gnu::always_inline]] inline void transpose(bytes16 rows[8], bytes16 out[8]) {
    bytes16* r = rows;
    constexpr uint64_t nibbles = 0x0F0F0F0F0F0F0F0FULL, pairs = 0x3333333333333333ULL,
                       bits = 0x5555555555555555ULL;
    exchange(r[0], r[4], 4, nibbles);
    exchange(r[1], r[5], 4, nibbles);
    exchange(r[2], r[6], 4, nibbles);
    exchange(r[3], r[7], 4, nibbles);
    exchange(r[0], r[2], 2, pairs);
    exchange(r[1], r[3], 2, pairs);
    exchange(r[4], r[6], 2, pairs);
    exchange(r[5], r[7], 2, pairs);
    exchange(r[0], r[1], 1, bits);
    exchange(r[2], r[3], 1, bits);
    exchange(r[4], r[5], 1, bits);
    exchange(r[6], r[7], 1, bits);
    // r[j] lane c is now the column of dot j of byte c: interleave them.
    const bytes16 a0 = low8(r[0], r[1]), a1 = high8(r[0], r[1]);
    const bytes16 a2 = low8(r[2], r[3]), a3 = high8(r[2], r[3]);
    const bytes16 a4 = low8(r[4], r[5]), a5 = high8(r[4], r[5]);
    const bytes16 a6 = low8(r[6], r[7]), a7 = high8(r[6], r[7]);
    const bytes16 b0 = low16(a0, a2), b1 = high16(a0, a2), b2 = low16(a1, a3), b3 = high16(a1, a3);
    const bytes16 b4 = low16(a4, a6), b5 = high16(a4, a6), b6 = low16(a5, a7), b7 = high16(a5, a7);
    out[0] = low32(b0, b4);
    out[1] = high32(b0, b4);
    out[2] = low32(b1, b5);
    out[3] = high32(b1, b5);
    out[4] = low32(b2, b6);
    out[5] = high32(b2, b6);
    out[6] = low32(b3, b7);
    out[7] = high32(b3, b7);
}

}  // namespace dot_transpose
