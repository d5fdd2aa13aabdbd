/*
 * Moves headerless 572-byte pictures from library streams to sinks or table cells, and packs
 * bitmaps into the same form. The row reader bypasses the sink: it buffers a whole row of pictures
 * at once and places each straight into its cell.
 */
#include "print/printshop.h"

record_read read_ps_picture(LibraryStream& pictures, picture_sink& sink) {
    sink.geometry(PS_ROW_BYTES, PS_DOT_WIDTH, PS_DOT_HEIGHT);
    const record_read got = take_record(pictures, PS_PICTURE_BYTES);
    if (got.end != record_end::whole) return got;
    sink.dots(0, PS_PICTURE_BYTES, pictures.data());
    pictures.skip(PS_PICTURE_BYTES);
    return got;
}

// The names first, then only as many pictures as there are names: the
// pictures file is not read past a names file that ended.
int getpixrowps(const CatalogPrinter& printer, LibraryStream& names, LibraryStream& pictures,
                int* count, pic_cell* const* cells) {
    const int wanted = printer.pics_per_row();
    const int named = read_row_names(names, wanted, cells);
    // The division below drops a partial last picture: 1500 bytes give 2 pictures, and the
    // remaining 356 are not skipped.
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
    // A result of 1 means names or pictures ran out, yet *count may be above 0, with that many
    // cells filled.
    return *count < wanted ? 1 : 0;
}

long ps_record_bytes(int, int) {
    return PS_PICTURE_BYTES;
}

std::vector<uint8_t> encode_ps_picture(const Bitmap& picture) {
    std::vector<uint8_t> record(PS_PICTURE_BYTES, 0);
    pack_rows(picture, PS_ROW_BYTES, PS_DOT_HEIGHT, record.data());
    return record;
}
