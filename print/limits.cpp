/*
 * Clamps stored values to the ranges the printing loops and tables can take, leaving the
 * definition itself unchanged.
 */
#include "print/limits.h"

#include <algorithm>

int bounded_dots_per_byte(const printer_def& def) {
    return std::clamp<int>(def.dots_per_byte, 1, 8);
}

int bounded_pics_per_row(const printer_def& def) {
    return std::clamp<int>(def.pics_per_row, 1, MAX_PICS_PER_ROW);
}

int bounded_xlat_count(const printer_def& def) {
    return std::clamp<int>(def.xlat_count, 0, XLAT_ENTRIES);
}

int bounded_rows_per_page(int rows_per_page) {
    return std::max(rows_per_page, 1);
}

int pas_send_count(uint8_t count, int max) {
    // A count of 200 becomes -56 and gives 0.
    int n = static_cast<int8_t>(count);
    return std::clamp(n, 0, max);
}
