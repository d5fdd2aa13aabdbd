#include "print/readers.h"

#include <algorithm>
#include <cstdint>

#include "config/config_rec.h"
#include "print/limits.h"

namespace {

// The work buffer of all readers.
uint8_t work_buffer[READER_BUFFER_BYTES];

bool read_whole(std::FILE* file, void* into, size_t n) {
    return std::fread(into, 1, n, file) == n;
}

bool read_name(std::FILE* names, pic_cell* cell) {
    if (!read_whole(names, cell->pic_name, NAME_RECORD_BYTES)) return false;
    cell->pic_name[NAME_RECORD_BYTES] = '\0';
    return true;
}

// Reads a shape body of size bytes through the work buffer, piece by piece,
// placing the first place_n of them; false on a short read.
bool read_and_place(std::FILE* file, long size, long place_n, pic_cell* cell) {
    const placement_geometry geo = configured_geometry();
    for (long done = 0; done < size;) {
        const long piece = std::min<long>(size - done, READER_BUFFER_BYTES);
        if (!read_whole(file, work_buffer, static_cast<size_t>(piece))) return false;
        const long to_place = std::min(piece, place_n - done);
        if (to_place > 0) place_dots(geo, done, static_cast<int>(to_place), work_buffer, cell);
        done += piece;
    }
    return true;
}

bool read_ps_picture(std::FILE* names, std::FILE* pictures, pic_cell* cell) {
    if (!read_name(names, cell)) return false;
    set_cell_geometry(cell, PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
    if (!read_whole(pictures, work_buffer, PS_PICTURE_BYTES)) return false;
    movepictotable(PS_PICTURE_BYTES, work_buffer, cell);
    return true;
}

bool read_nm_shape(std::FILE* names, std::FILE* shapes, pic_cell* cell) {
    if (!read_name(names, cell)) return false;
    uint8_t header[4];
    if (!read_whole(shapes, header, sizeof header)) return false;
    set_cell_geometry(cell, header[0], header[2], header[1]);
    // The body and its trailing byte, sized as the files' own 16-bit count.
    const int16_t size = static_cast<int16_t>(header[0] * header[1] + 1);
    if (size <= 0) return false;
    return read_and_place(shapes, size, size - 1, cell);
}

template <typename ReadOne>
int read_row(int* count, pic_cell* const* cells, ReadOne read_one) {
    clear_cells(cells);
    *count = 0;
    const int wanted = bounded_pics_per_row(vexalo_cfg.printer);
    for (int i = 0; i < wanted; ++i) {
        if (!read_one(cells[i])) return 1;
        ++*count;
    }
    return 0;
}

}  // namespace

int getpixrowps(std::FILE* names, std::FILE* pictures, int* count, pic_cell* const* cells) {
    return read_row(count, cells,
                    [&](pic_cell* cell) { return read_ps_picture(names, pictures, cell); });
}

int getpixrownm(std::FILE* names, std::FILE* shapes, int* count, pic_cell* const* cells) {
    return read_row(count, cells,
                    [&](pic_cell* cell) { return read_nm_shape(names, shapes, cell); });
}
