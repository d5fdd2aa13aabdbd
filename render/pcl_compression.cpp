/*
 * Unpacks the compressed rows of raster graphics. The first two decoders clear `row` and build it
 * afresh, while the delta decoder patches the row before it, so the caller must keep that row
 * between calls. Input that stops short ends the decoding without an error, and bytes beyond
 * `limit` are dropped.
 */
#include "render/pcl_compression.h"

#include <algorithm>

namespace vexalo::render {

namespace {

void repeat(std::vector<std::uint8_t>& row, std::uint8_t value, std::size_t count,
            std::size_t limit) {
    const std::size_t room = limit > row.size() ? limit - row.size() : 0;
    row.insert(row.end(), std::min(count, room), value);
}

}  // namespace

void decode_run_length(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& row,
                       std::size_t limit) {
    row.clear();
    for (std::size_t i = 0; i + 1 < size; i += 2)
        repeat(row, data[i + 1], std::size_t{data[i]} + 1, limit);  // an odd last byte is ignored
}

void decode_packbits(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& row,
                     std::size_t limit) {
    row.clear();
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t control = data[i++];
        if (control < 128) {
            // A literal run cut short by the end of the data gives the bytes there are; those past
            // `limit` are still consumed.
            const std::size_t n = std::min<std::size_t>(std::size_t{control} + 1, size - i);
            for (std::size_t k = 0; k < n && row.size() < limit; ++k) row.push_back(data[i + k]);
            i += n;
        } else if (control > 128) {
            if (i >= size) break;
            repeat(row, data[i++], 257u - control, limit);
        }  // 128 does nothing
    }
}

void decode_delta_row(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& seed,
                      std::size_t limit) {
    std::size_t at = 0;  // the byte of the row the next offset counts from
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t command = data[i++];
        // The top three bits give 1 to 8 new bytes, the low five the offset: 0x21 skips one byte
        // and replaces two.
        const std::size_t count = (command >> 5) + 1u;
        std::size_t offset = command & 31u;
        // An offset of 31 goes on in the next bytes: 31, 255, 4 make 290.
        if (offset == 31)
            while (i < size) {
                const std::uint8_t more = data[i++];
                offset += more;
                if (more != 255) break;
            }
        at += offset;
        for (std::size_t k = 0; k < count && i < size; ++k, ++i, ++at) {
            if (at >= limit) continue;
            if (at >= seed.size()) seed.resize(at + 1, 0);
            seed[at] = data[i];
        }
    }
}

}  // namespace vexalo::render
