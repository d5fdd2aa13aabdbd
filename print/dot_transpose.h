// Turns rows of library dots into the column bytes of printer graphics: an
// 8 x 8 bit transposition of every byte column of eight dot rows, done on
// whole vectors. A vector of 16 bytes holds one pass (16 library bytes, 128
// dot columns); one of 32 bytes holds two passes side by side, one in each
// half, for processors whose vector instructions work on two such halves
// at once (the shuffles below never cross from one half to the other).
#pragma once

#include <cstdint>
#include <cstring>

namespace dot_transpose {

constexpr int LANES = 16;  // library bytes of one pass in a vector

template <int N>
struct vec;
template <>
struct vec<16> {
    using bytes = uint8_t __attribute__((vector_size(16)));
    using words8 = uint16_t __attribute__((vector_size(16)));
    using words4 = uint32_t __attribute__((vector_size(16)));
    using words2 = uint64_t __attribute__((vector_size(16)));
};
template <>
struct vec<32> {
    using bytes = uint8_t __attribute__((vector_size(32)));
    using words8 = uint16_t __attribute__((vector_size(32)));
    using words4 = uint32_t __attribute__((vector_size(32)));
    using words2 = uint64_t __attribute__((vector_size(32)));
};

using bytes16 = vec<16>::bytes;
using words2 = vec<16>::words2;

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
template <typename V>
[[gnu::always_inline]] inline void exchange(V& a, V& b, int shift, uint64_t mask) {
    using W = typename vec<sizeof(V)>::words2;
    W x = reinterpret_cast<W>(a), y = reinterpret_cast<W>(b);
    const W t = ((y >> shift) ^ x) & mask;
    x ^= t;
    y ^= t << shift;
    a = reinterpret_cast<V>(x);
    b = reinterpret_cast<V>(y);
}

// Interleaving within each 16-byte half: the low or high 8 bytes, 4 words of
// 16 bits or 2 words of 32 bits of a and b, alternately.
template <int N>
struct interleave;
template <>
struct interleave<16> {
    using V = vec<16>;
    [[gnu::always_inline]] static void low8(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    }
    [[gnu::always_inline]] static void high8(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30,
                                      15, 31);
    }
    [[gnu::always_inline]] static void low16(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(__builtin_shufflevector(reinterpret_cast<V::words8>(a),
                                                                 reinterpret_cast<V::words8>(b), 0,
                                                                 8, 1, 9, 2, 10, 3, 11));
    }
    [[gnu::always_inline]] static void high16(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(__builtin_shufflevector(reinterpret_cast<V::words8>(a),
                                                                 reinterpret_cast<V::words8>(b), 4,
                                                                 12, 5, 13, 6, 14, 7, 15));
    }
    [[gnu::always_inline]] static void low32(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(__builtin_shufflevector(
            reinterpret_cast<V::words4>(a), reinterpret_cast<V::words4>(b), 0, 4, 1, 5));
    }
    [[gnu::always_inline]] static void high32(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(__builtin_shufflevector(
            reinterpret_cast<V::words4>(a), reinterpret_cast<V::words4>(b), 2, 6, 3, 7));
    }
};
template <>
struct interleave<32> {
    using V = vec<32>;
    [[gnu::always_inline]] static void low8(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out =
            __builtin_shufflevector(a, b, 0, 32, 1, 33, 2, 34, 3, 35, 4, 36, 5, 37, 6, 38, 7, 39,
                                    16, 48, 17, 49, 18, 50, 19, 51, 20, 52, 21, 53, 22, 54, 23, 55);
    }
    [[gnu::always_inline]] static void high8(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = __builtin_shufflevector(a, b, 8, 40, 9, 41, 10, 42, 11, 43, 12, 44, 13, 45, 14, 46,
                                      15, 47, 24, 56, 25, 57, 26, 58, 27, 59, 28, 60, 29, 61, 30,
                                      62, 31, 63);
    }
    [[gnu::always_inline]] static void low16(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(
            __builtin_shufflevector(reinterpret_cast<V::words8>(a), reinterpret_cast<V::words8>(b),
                                    0, 16, 1, 17, 2, 18, 3, 19, 8, 24, 9, 25, 10, 26, 11, 27));
    }
    [[gnu::always_inline]] static void high16(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(
            __builtin_shufflevector(reinterpret_cast<V::words8>(a), reinterpret_cast<V::words8>(b),
                                    4, 20, 5, 21, 6, 22, 7, 23, 12, 28, 13, 29, 14, 30, 15, 31));
    }
    [[gnu::always_inline]] static void low32(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(__builtin_shufflevector(reinterpret_cast<V::words4>(a),
                                                                 reinterpret_cast<V::words4>(b), 0,
                                                                 8, 1, 9, 4, 12, 5, 13));
    }
    [[gnu::always_inline]] static void high32(V::bytes& out, const V::bytes& a, const V::bytes& b) {
        out = reinterpret_cast<V::bytes>(__builtin_shufflevector(reinterpret_cast<V::words4>(a),
                                                                 reinterpret_cast<V::words4>(b), 2,
                                                                 10, 3, 11, 6, 14, 7, 15));
    }
};

// rows[i], lane c of each half: library byte c of the dot row whose dots
// take bit 7 - i of the column bytes (the most significant bit of a library
// byte being its leftmost dot). Gives each half's 128 column bytes in order:
// out[m] byte b of a half is column byte 16m + b, that is, for 8c + j, the
// column of dot j of library byte c, its bit 7 - i the dot of rows[i].
template <int N>
[[gnu::always_inline]] inline void transpose(typename vec<N>::bytes* r,
                                             typename vec<N>::bytes* out) {
    using I = interleave<N>;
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
    typename vec<N>::bytes a[8], b[8];
    I::low8(a[0], r[0], r[1]);
    I::high8(a[1], r[0], r[1]);
    I::low8(a[2], r[2], r[3]);
    I::high8(a[3], r[2], r[3]);
    I::low8(a[4], r[4], r[5]);
    I::high8(a[5], r[4], r[5]);
    I::low8(a[6], r[6], r[7]);
    I::high8(a[7], r[6], r[7]);
    I::low16(b[0], a[0], a[2]);
    I::high16(b[1], a[0], a[2]);
    I::low16(b[2], a[1], a[3]);
    I::high16(b[3], a[1], a[3]);
    I::low16(b[4], a[4], a[6]);
    I::high16(b[5], a[4], a[6]);
    I::low16(b[6], a[5], a[7]);
    I::high16(b[7], a[5], a[7]);
    I::low32(out[0], b[0], b[4]);
    I::high32(out[1], b[0], b[4]);
    I::low32(out[2], b[1], b[5]);
    I::high32(out[3], b[1], b[5]);
    I::low32(out[4], b[2], b[6]);
    I::high32(out[5], b[2], b[6]);
    I::low32(out[6], b[3], b[7]);
    I::high32(out[7], b[3], b[7]);
}

}  // namespace dot_transpose
