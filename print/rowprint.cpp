#include "print/rowprint.h"

#include <algorithm>

#include "print/output.h"

namespace {

// Dot rows are short (15 bytes a cell): they go to the sink, and the loop
// polls, eight rows at a time.
constexpr int RASTER_ROWS_A_RUN = 8;
static_assert(CELL_ROWS % RASTER_ROWS_A_RUN == 0);

int bounded_count(int count) {
    return std::min(count, MAX_PICS_PER_ROW);
}

// One graphics line: the slice of N bytes at offset of each cell.
template <size_t N>
void add_line_data(const printer_def& def, OutputRun& run, int count, pic_cell* const* cells,
                   size_t offset) {
    run.command(def.graphics_cmd[count]);
    run.data_slices<N>(count, [cells, offset](int i) { return cells[i]->cell_bits + offset; });
    run.command(def.graphics_line_end);
}

void send_captions(const CatalogJob& job, OutputRun& run, int count, pic_cell* const* cells) {
    for (int i = 0; i < count && !job.stopped(); ++i) {
        run.centred_name(cells[i]->pic_name, CAPTION_WIDTH);
        run.command(job.printer.def().caption_gap);
        run.send();
        job.poll();
    }
}

}  // namespace

void sendprnxlat(const CatalogJob& job, uint8_t byte) {
    send_data(job, &byte, 1);
}

// Each graphics line (in raster graphics each group of dot rows), and each
// caption, goes to the sink as one run just before the poll that follows it.
void printpixrow_v(const CatalogJob& job, int count, pic_cell* const* cells) {
    const printer_def& def = job.printer.def();
    count = bounded_count(count);
    if (count < 1) return;
    const int passes = def.dots_per_byte > 7 ? 8 : 9;
    OutputRun run(job);
    run.text("\r\n");
    run.command(def.graphics_spacing);
    for (int p = 0; p < passes && !job.stopped(); ++p) {
        run.command(def.condensed_on);
        run.blanks(LEFT_MARGIN_BLANKS);
        run.command(def.condensed_off);
        add_line_data<CELL_COLS>(def, run, count, cells, size_t{CELL_COLS} * p);
        run.text("\r\n");
        run.send();
        job.poll();
    }
    run.command(def.condensed_on);
    run.blanks(LEFT_MARGIN_BLANKS);
    send_captions(job, run, count, cells);
    run.command(def.condensed_off);
    run.text("\r\n");
}

void printpixrow_h(const CatalogJob& job, int count, pic_cell* const* cells) {
    const printer_def& def = job.printer.def();
    count = bounded_count(count);
    if (count < 1) return;
    OutputRun run(job);
    run.text("\r\n");
    run.command(def.graphics_spacing);
    for (int y = 0; y < CELL_ROWS && !job.stopped(); y += RASTER_ROWS_A_RUN) {
        for (int row = y; row < y + RASTER_ROWS_A_RUN; ++row)
            add_line_data<RASTER_ROW_BYTES>(def, run, count, cells, size_t{RASTER_ROW_BYTES} * row);
        run.send();
        job.poll();
    }
    run.command(def.condensed_on);
    run.text("\r");
    run.blanks(LEFT_MARGIN_BLANKS);
    send_captions(job, run, count, cells);
    run.command(def.condensed_off);
}

void printpixrow(const CatalogJob& job, int count, pic_cell* const* cells) {
    if (job.printer.def().graphics_mode == 1)
        printpixrow_v(job, count, cells);
    else
        printpixrow_h(job, count, cells);
}
