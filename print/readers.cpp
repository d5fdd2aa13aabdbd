/*
 * Takes fixed-size records from library streams, fills or clears a row's cells, and builds name
 * records and dot rows. Both readers go by the count ensure() returns, so a short file gives an
 * ending or fewer names.
 */
#include "print/readers.h"

#include <algorithm>
#include <cstring>

record_read take_record(LibraryStream& stream, size_t n) {
    const size_t got = stream.ensure(n);
    const long bytes = static_cast<long>(got);
    if (got == n) return {record_end::whole, bytes};
    // Asked before the count, so a failed read with 0 bytes is not reported as the end of the
    // file.
    if (stream.failed()) return {record_end::read_error, bytes};
    return {got == 0 ? record_end::at_end : record_end::cut_short, bytes};
}

void clear_cells_from(int first, pic_cell* const* cells) {
    for (int i = first; i < MAX_PICS_PER_ROW; ++i) clear_cell(cells[i]);
}

int read_row_names(LibraryStream& names, int wanted, pic_cell* const* cells) {
    const size_t got = names.ensure(size_t{NAME_RECORD_BYTES} * static_cast<size_t>(wanted));
    const int whole = static_cast<int>(got / NAME_RECORD_BYTES);
    for (int i = 0; i < whole; ++i) {
        std::memcpy(cells[i]->pic_name, names.data() + NAME_RECORD_BYTES * i, NAME_RECORD_BYTES);
        cells[i]->pic_name[NAME_RECORD_BYTES] = '\0';
    }
    // With 40 bytes there for 3 names, 2 are whole: 32 bytes are skipped and 8 stay.
    names.skip(size_t{NAME_RECORD_BYTES} * static_cast<size_t>(whole));
    return whole;
}

std::vector<uint8_t> encode_name(std::string_view name) {
    std::vector<uint8_t> record(NAME_RECORD_BYTES, 0);
    std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), NAME_RECORD_BYTES));
    return record;
}

// Bits are ORed in, so out must arrive zeroed; dot 10 sets 0x20 in byte 1.
void pack_rows(const Bitmap& picture, int row_bytes, int rows, uint8_t* out) {
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < row_bytes * 8; ++x)
            if (picture.get(x, y))
                out[y * row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}
