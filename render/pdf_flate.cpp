#include "render/pdf_flate.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>

namespace vexalo::render {

namespace {

// Smaller files than zlib's default level at well under its time.
constexpr int kLevel = 7;

constexpr char kFaxFilter[] = "/Filter /CCITTFaxDecode";
constexpr char kFlateFilter[] = "/Filter /FlateDecode";
constexpr char kParms[] = "/DecodeParms";
// Longer than the fax filter with its parameters as cairo writes them.
constexpr std::size_t kLongestName = 160;
// What is held for one dictionary at most: memory stays flat whatever comes.
constexpr std::size_t kMostHeld = 4096;

// The end of the fax filter's entries that start at `at` (past the
// parameters' ">>"), or npos when they are not all in `s` yet.
std::size_t fax_entries_end(const std::string& s, std::size_t at) {
    const std::size_t parms = s.find(kParms, at + sizeof kFaxFilter - 1);
    if (parms == std::string::npos) return std::string::npos;
    const std::size_t close = s.find(">>", parms);
    return close == std::string::npos ? std::string::npos : close + 2;
}

}  // namespace

GridCompressor::GridCompressor() : compressor_(libdeflate_alloc_compressor(kLevel)) {}

GridCompressor::~GridCompressor() {
    libdeflate_free_compressor(compressor_);
}

bool GridCompressor::compress(const DotGrid& grid, std::vector<std::uint8_t>& out) {
    if (!compressor_ || grid.first_row > grid.last_row) return false;
    const std::size_t bytes = grid.last_byte - grid.first_byte + 1;
    const std::size_t height = static_cast<std::size_t>(grid.last_row - grid.first_row + 1);
    rows_.assign(bytes * height, 0);
    for (std::size_t r = 0; r < height; ++r) {
        const std::vector<std::uint8_t>& row = grid.bits[grid.first_row + r];
        if (!row.empty()) std::memcpy(&rows_[r * bytes], &row[grid.first_byte], bytes);
    }
    out.resize(libdeflate_zlib_compress_bound(compressor_, rows_.size()));
    const std::size_t n =
        libdeflate_zlib_compress(compressor_, rows_.data(), rows_.size(), out.data(), out.size());
    out.resize(n);
    return n > 0;
}

std::string fax_params(int width, int height) {
    return "Columns=" + std::to_string(width) + " Rows=" + std::to_string(height) + " K=-1";
}

void FlateNameFix::feed(const unsigned char* bytes, std::size_t n, std::string& ready_out) {
    held_.append(reinterpret_cast<const char*>(bytes), n);
    std::size_t keep = held_.size() > kLongestName ? held_.size() - kLongestName : 0;
    for (std::size_t at = held_.find(kFaxFilter); at != std::string::npos;
         at = held_.find(kFaxFilter, at + 1)) {
        const std::size_t end = fax_entries_end(held_, at);
        if (end == std::string::npos) {
            // The rest comes with the next bytes, unless it is not ours.
            if (held_.size() - at < kMostHeld) keep = std::min(keep, at);
            break;
        }
        std::memset(&held_[at], ' ', end - at);
        std::memcpy(&held_[at], kFlateFilter, sizeof kFlateFilter - 1);
    }
    ready_out.append(held_, 0, keep);
    held_.erase(0, keep);
}

void FlateNameFix::finish(std::string& ready_out) {
    ready_out += held_;
    held_.clear();
}

}  // namespace vexalo::render
