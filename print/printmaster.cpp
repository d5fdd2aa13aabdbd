#include "print/printmaster.h"

#include <algorithm>

namespace {

// Places a shape into a cell, which may still hold a picture of an earlier
// row: the first piece of dots writes over it, and a cell that gets none is
// cleared when the shape ends.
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

// A template so that the row reader's own sink is called directly.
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

record_read read_nm_shape(LibraryStream& shapes, picture_sink& sink) {
    return read_shape(shapes, sink);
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

std::vector<uint8_t> encode_shape(const Bitmap& picture) {
    const int width = std::min(picture.width, 255 * 8);
    const int rows = std::min(picture.height, 255);
    const int row_bytes = (width + 7) / 8;
    std::vector<uint8_t> record(
        SHAPE_HEADER_BYTES + static_cast<size_t>(row_bytes) * rows + SHAPE_TRAILER_BYTES, 0);
    record[0] = static_cast<uint8_t>(row_bytes);
    record[1] = static_cast<uint8_t>(rows);
    record[2] = static_cast<uint8_t>(std::min(width, 255));
    pack_rows(picture, row_bytes, rows, record.data() + SHAPE_HEADER_BYTES);
    return record;
}
