/*
 * Chains one FNV-1a step per byte over the three geometry values and then the dots, so the same
 * dots in another shape make a different input.
 */
#include "library/picture_hash.h"

namespace {

constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

uint64_t mix(uint64_t hash, uint8_t byte) {
    return (hash ^ byte) * FNV_PRIME;
}

uint64_t mix_int(uint64_t hash, int value) {
    // Shifting fixes the order at low byte first on any host: 258 goes in as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) hash = mix(hash, static_cast<uint8_t>(value >> (8 * i)));
    return hash;
}

}  // namespace

uint64_t picture_hash(const library_picture& picture) {
    uint64_t hash = mix_int(mix_int(mix_int(FNV_OFFSET, picture.row_bytes), picture.dot_width),
                            picture.dot_height);
    for (const uint8_t byte : picture.dots) hash = mix(hash, byte);
    return hash == 0 ? 1 : hash;
}
