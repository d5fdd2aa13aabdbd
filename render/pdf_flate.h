// Flate (zlib) compression of the PDF's streams by libdeflate: smaller than
// zlib's default level at well under its time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/dot_grids.h"

struct libdeflate_compressor;

namespace vexalo::render {

// How hard the streams are packed: quick, for vexalo-render, is smaller than
// zlib's default in less time; small, for a writer that has the time, is
// about a seventh smaller at many times the time.
enum class Packing { quick, small };

class Flate {
  public:
    explicit Flate(Packing packing = Packing::quick);
    ~Flate();
    Flate(const Flate&) = delete;
    Flate& operator=(const Flate&) = delete;

    // The bytes as one zlib stream in out; false when no memory was to be had.
    bool compress(const void* bytes, std::size_t n, std::vector<std::uint8_t>& out);

  private:
    libdeflate_compressor* compressor_;
};

class GridCompressor {
  public:
    explicit GridCompressor(Packing packing = Packing::quick) : flate_(packing) {}

    // The grid's rows first_row to last_row, bytes first_byte to last_byte
    // (a dot in the high bit first), as one zlib stream; false when the
    // grid is empty or no memory was to be had.
    bool compress(const DotGrid& grid, std::vector<std::uint8_t>& out);

  private:
    Flate flate_;
    std::vector<std::uint8_t> rows_;
};

}  // namespace vexalo::render
