#include "render/pdf_flate.h"

#include <libdeflate.h>

#include <cstring>

namespace vexalo::render {

namespace {

// Level 6 is smaller than zlib's default in less time, the next levels cost
// half as much again for a few percent. 10 is the first of libdeflate's
// near-optimal levels: a catalogue's page images about a seventh smaller
// than at 6, at some 15 times its time; 11 and 12 take twice as long again
// for 3% more.
int level(Packing packing) {
    return packing == Packing::small ? 10 : 6;
}

}  // namespace

Flate::Flate(Packing packing) : compressor_(libdeflate_alloc_compressor(level(packing))) {}

Flate::~Flate() {
    libdeflate_free_compressor(compressor_);
}

bool Flate::compress(const void* bytes, std::size_t n, std::vector<std::uint8_t>& out) {
    if (!compressor_) return false;
    out.resize(libdeflate_zlib_compress_bound(compressor_, n));
    const std::size_t size =
        libdeflate_zlib_compress(compressor_, bytes, n, out.data(), out.size());
    out.resize(size);
    return size > 0;
}

bool GridCompressor::compress(const DotGrid& grid, std::vector<std::uint8_t>& out) {
    if (grid.first_row > grid.last_row) return false;
    const std::size_t bytes = grid.last_byte - grid.first_byte + 1;
    const std::size_t height = static_cast<std::size_t>(grid.last_row - grid.first_row + 1);
    rows_.assign(bytes * height, 0);
    for (std::size_t r = 0; r < height; ++r) {
        const std::vector<std::uint8_t>& row = grid.bits[grid.first_row + r];
        if (!row.empty()) std::memcpy(&rows_[r * bytes], &row[grid.first_byte], bytes);
    }
    return flate_.compress(rows_.data(), rows_.size(), out);
}

}  // namespace vexalo::render
