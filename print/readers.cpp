#include "print/readers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "print/catalog_job.h"

namespace {

// The work buffer of all readers.
uint8_t work_buffer[READER_BUFFER_BYTES];

// Reads n bytes; the record's end says whether all of them came.
record_read read_bytes(std::FILE* file, void* into, size_t n, long before = 0) {
    const size_t got = fread_unlocked(into, 1, n, file);
    const long bytes = before + static_cast<long>(got);
    if (got == n) return {record_end::whole, bytes};
    if (std::ferror(file)) return {record_end::read_error, bytes};
    return {bytes == 0 ? record_end::at_end : record_end::cut_short, bytes};
}

}  // namespace

int read_fixed_records(std::FILE* file, void* into, size_t record_bytes, int wanted,
                       record_read* stop) {
    const size_t got = fread_unlocked(into, 1, record_bytes * static_cast<size_t>(wanted), file);
    const int whole = static_cast<int>(got / record_bytes);
    if (stop && whole < wanted) {
        const long bytes = static_cast<long>(got % record_bytes);
        stop->bytes = bytes;
        stop->end = std::ferror(file) ? record_end::read_error
                    : bytes == 0      ? record_end::at_end
                                      : record_end::cut_short;
    }
    return whole;
}

namespace {

// A shape body of size bytes through the work buffer, piece by piece, the
// first place_n of them handed on; the header's bytes come before.
record_read read_body(std::FILE* file, long size, long place_n, picture_sink& sink) {
    for (long done = 0; done < size;) {
        const long piece = std::min<long>(size - done, READER_BUFFER_BYTES);
        const record_read got =
            read_bytes(file, work_buffer, static_cast<size_t>(piece), SHAPE_HEADER_BYTES + done);
        if (got.end != record_end::whole) return got;
        const long to_place = std::min(piece, place_n - done);
        if (to_place > 0) sink.dots(done, static_cast<int>(to_place), work_buffer);
        done += piece;
    }
    return {record_end::whole, SHAPE_HEADER_BYTES + size};
}

// Places what a reader hands on into a cell of the row table.
class cell_sink final : public picture_sink {
  public:
    cell_sink(const placement_geometry& geo, pic_cell* cell) : cell_(cell), geo_(geo) {}
    void geometry(int row_bytes, int dot_width, int dot_height) override {
        set_cell_geometry(cell_, row_bytes, dot_width, dot_height);
    }
    void dots(long first, int n, const uint8_t* bytes) override {
        place_dots(geo_, first, n, bytes, cell_);
    }

  private:
    pic_cell* cell_;
    placement_geometry geo_;  // a copy, which the cell's stores cannot alias
};

// The name records of a row in one read: how many came whole (at most
// wanted), each ended after its 16th character in its cell.
int read_row_names(std::FILE* names, int wanted, pic_cell* const* cells) {
    char records[MAX_PICS_PER_ROW][NAME_RECORD_BYTES];
    const int got = read_fixed_records(names, records, NAME_RECORD_BYTES, wanted);
    for (int i = 0; i < got; ++i) {
        std::memcpy(cells[i]->pic_name, records[i], NAME_RECORD_BYTES);
        cells[i]->pic_name[NAME_RECORD_BYTES] = '\0';
    }
    return got;
}

// The pictures of a Print Shop row, as many as it has names, in one read
// into a buffer of their own, placed from there.
uint8_t row_pictures[MAX_PICS_PER_ROW * PS_PICTURE_BYTES];

}  // namespace

record_read read_name_record(std::FILE* names, char name[PIC_NAME_MAX + 1]) {
    const record_read got = read_bytes(names, name, NAME_RECORD_BYTES);
    name[NAME_RECORD_BYTES] = '\0';
    return got;
}

record_read read_ps_picture(std::FILE* pictures, picture_sink& sink) {
    sink.geometry(PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
    const record_read got = read_bytes(pictures, work_buffer, PS_PICTURE_BYTES);
    if (got.end == record_end::whole) sink.dots(0, PS_PICTURE_BYTES, work_buffer);
    return got;
}

// The 4 header bytes one by one from the stream's buffer, cheaper than a
// read for so few.
record_read read_shape_header(std::FILE* shapes, uint8_t header[SHAPE_HEADER_BYTES]) {
    for (long got = 0; got < SHAPE_HEADER_BYTES; ++got) {
        const int c = getc_unlocked(shapes);
        if (c == EOF) {
            if (std::ferror(shapes)) return {record_end::read_error, got};
            return {got == 0 ? record_end::at_end : record_end::cut_short, got};
        }
        header[got] = static_cast<uint8_t>(c);
    }
    return {record_end::whole, SHAPE_HEADER_BYTES};
}

record_read read_nm_shape(std::FILE* shapes, picture_sink& sink) {
    uint8_t header[SHAPE_HEADER_BYTES];
    const record_read got = read_shape_header(shapes, header);
    if (got.end != record_end::whole) return got;
    sink.geometry(header[0], header[2], header[1]);
    // The body and its trailing byte, sized as the files' own 16-bit count.
    const int16_t size = static_cast<int16_t>(header[0] * header[1] + SHAPE_TRAILER_BYTES);
    if (size <= 0) return {record_end::too_large, SHAPE_HEADER_BYTES};
    return read_body(shapes, size, size - SHAPE_TRAILER_BYTES, sink);
}

// A row reads its names in one go, then only as many pictures as it has
// names (the pictures file is not read past a names file that ended), each
// name going with the picture at its place in the file as when the two
// files are read record by record in turns.
int getpixrowps(const CatalogPrinter& printer, std::FILE* names, std::FILE* pictures, int* count,
                pic_cell* const* cells) {
    clear_cells(cells);
    const int wanted = printer.pics_per_row();
    const int named = read_row_names(names, wanted, cells);
    *count = named == 0 ? 0 : read_fixed_records(pictures, row_pictures, PS_PICTURE_BYTES, named);
    for (int i = 0; i < *count; ++i) {
        set_cell_geometry(cells[i], PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
        movepictotable(printer.geometry(), PS_PICTURE_BYTES, row_pictures + PS_PICTURE_BYTES * i,
                       cells[i]);
    }
    return *count < wanted ? 1 : 0;
}

int getpixrownm(const CatalogPrinter& printer, std::FILE* names, std::FILE* shapes, int* count,
                pic_cell* const* cells) {
    clear_cells(cells);
    const int wanted = printer.pics_per_row();
    const int named = read_row_names(names, wanted, cells);
    for (*count = 0; *count < named; ++*count) {
        cell_sink sink(printer.geometry(), cells[*count]);
        if (read_nm_shape(shapes, sink).end != record_end::whole) return 1;
    }
    return *count < wanted ? 1 : 0;
}
