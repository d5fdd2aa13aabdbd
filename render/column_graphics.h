// Bit-image graphics of dot-matrix printers: each data byte (or group of 2
// or 3 bytes) is one column of dots, the most significant bit the top pin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/escp.h"
#include "render/page_sink.h"

namespace vexalo::render {

struct ColumnMode {
    Unit dx = 0;               // between columns
    Unit dy = 0;               // between dots of a column
    int bytes_per_column = 1;  // 1 (8 dots), 2 (9 dots) or 3 (24 dots); 6 for modes skipped
    int rows = 8;
    bool printable = true;  // false: the printer has no such mode; its data is skipped
};

// ESC * m (and ESC K/L/Y/Z through their assigned modes) on a printer of
// this family.
ColumnMode column_mode(int m, EscpFamily family);
// ESC ^ m: nine-dot graphics, two bytes a column.
ColumnMode nine_dot_mode(int m);

// Turns `columns` columns of the mode's bytes into the row-major bits of a
// band (bits sized and cleared here); false when no dot is set.
bool columns_to_rows(const std::uint8_t* data, int columns, const ColumnMode& mode,
                     std::vector<std::uint8_t>& bits, std::size_t* stride);

}  // namespace vexalo::render
