#include "print/readers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "print/catalog_job.h"

record_read take_record(LibraryStream& stream, size_t n) {
    const size_t got = stream.ensure(n);
    const long bytes = static_cast<long>(got);
    if (got == n) return {record_end::whole, bytes};
    if (stream.failed()) return {record_end::read_error, bytes};
    return {got == 0 ? record_end::at_end : record_end::cut_short, bytes};
}

namespace {

// Places what a reader hands on into a cell of the row table, which may
// still hold the picture of an earlier row: the first piece of dots writes
// over it (see place_picture_over), and a cell that never gets any is
// cleared when the picture ends.
class cell_sink final : public picture_sink {
  public:
    cell_sink(const placement_geometry& geo, pic_cell* cell) : cell_(cell), geo_(geo) {}
    void geometry(int row_bytes, int dot_width, int dot_height) override {
        set_cell_geometry(cell_, row_bytes, dot_width, dot_height);
    }
    void dots(long first, int n, const uint8_t* bytes) override {
        if (!placed_ && first == 0) {
            place_picture_over(geo_, n, bytes, cell_);
        } else {
            if (!placed_) clear_cell(cell_);
            place_dots(geo_, first, n, bytes, cell_);
        }
        placed_ = true;
    }
    void end() {
        if (!placed_) clear_cell(cell_);
    }

  private:
    pic_cell* cell_;
    placement_geometry geo_;  // a copy, which the cell's stores cannot alias
    bool placed_ = false;
};

// Clears the cells from the first on, which hold no picture of this row.
void clear_cells_from(int first, pic_cell* const* cells) {
    for (int i = first; i < MAX_PICS_PER_ROW; ++i) clear_cell(cells[i]);
}

// The name records of a row at once: how many came whole (at most wanted),
// each ended after its 16th character in its cell.
int read_row_names(LibraryStream& names, int wanted, pic_cell* const* cells) {
    const size_t got = names.ensure(size_t{NAME_RECORD_BYTES} * static_cast<size_t>(wanted));
    const int whole = static_cast<int>(got / NAME_RECORD_BYTES);
    for (int i = 0; i < whole; ++i) {
        std::memcpy(cells[i]->pic_name, names.data() + NAME_RECORD_BYTES * i, NAME_RECORD_BYTES);
        cells[i]->pic_name[NAME_RECORD_BYTES] = '\0';
    }
    names.skip(size_t{NAME_RECORD_BYTES} * static_cast<size_t>(whole));
    return whole;
}

// One shape for any sink: the row reader's own is called directly.
template <class Sink>
record_read read_shape(LibraryStream& shapes, Sink& sink) {
    const record_read head = take_record(shapes, SHAPE_HEADER_BYTES);
    if (head.end != record_end::whole) return head;
    const uint8_t* header = shapes.data();
    sink.geometry(header[0], header[2], header[1]);
    const int16_t size = shape_body_count(header[0], header[1]);
    if (size <= 0) return {record_end::too_large, SHAPE_HEADER_BYTES};
    const size_t record = SHAPE_HEADER_BYTES + static_cast<size_t>(size);
    const record_read got = take_record(shapes, record);
    if (got.end != record_end::whole) return got;
    sink.dots(0, size - SHAPE_TRAILER_BYTES, shapes.data() + SHAPE_HEADER_BYTES);
    shapes.skip(record);
    return got;
}

}  // namespace

record_read read_ps_picture(LibraryStream& pictures, picture_sink& sink) {
    sink.geometry(PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
    const record_read got = take_record(pictures, PS_PICTURE_BYTES);
    if (got.end != record_end::whole) return got;
    sink.dots(0, PS_PICTURE_BYTES, pictures.data());
    pictures.skip(PS_PICTURE_BYTES);
    return got;
}

record_read read_nm_shape(LibraryStream& shapes, picture_sink& sink) {
    return read_shape(shapes, sink);
}

// A row reads its names at once, then only as many pictures as it has names
// (the pictures file is not read past a names file that ended), each name
// going with the picture at its place in the file as when the two files are
// read record by record in turns.
int getpixrowps(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& pictures,
                int* count, pic_cell* const* cells) {
    const int wanted = printer.pics_per_row();
    const int named = read_row_names(names, wanted, cells);
    const size_t got =
        named == 0 ? 0 : pictures.ensure(size_t{PS_PICTURE_BYTES} * static_cast<size_t>(named));
    *count = static_cast<int>(got / PS_PICTURE_BYTES);
    const uint8_t* picture = pictures.data();
    for (int i = 0; i < *count; ++i, picture += PS_PICTURE_BYTES) {
        set_cell_geometry(cells[i], PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
        place_picture_over(printer.geometry(), PS_PICTURE_BYTES, picture, cells[i]);
    }
    pictures.skip(size_t{PS_PICTURE_BYTES} * static_cast<size_t>(*count));
    clear_cells_from(*count, cells);
    return *count < wanted ? 1 : 0;
}

int getpixrownm(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& shapes,
                int* count, pic_cell* const* cells) {
    const int wanted = printer.pics_per_row();
    const int named = read_row_names(names, wanted, cells);
    for (*count = 0; *count < named; ++*count) {
        cell_sink sink(printer.geometry(), cells[*count]);
        const bool whole = read_shape(shapes, sink).end == record_end::whole;
        sink.end();
        if (!whole) {
            clear_cells_from(*count + 1, cells);
            return 1;
        }
    }
    clear_cells_from(*count, cells);
    return *count < wanted ? 1 : 0;
}
