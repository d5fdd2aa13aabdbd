// The row compressions of PCL raster transfers. Each decoder writes at most
// `limit` bytes of row, whatever the data claim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexalo::render {

// Mode 1: pairs of (count, value), value repeated count + 1 times.
void decode_run_length(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& row,
                       std::size_t limit);
// Mode 2: TIFF PackBits.
void decode_packbits(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& row,
                     std::size_t limit);
// Mode 3: delta row. Changes `seed` (the last row) in place into the new row.
void decode_delta_row(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& seed,
                      std::size_t limit);

}  // namespace vexalo::render
