#include "print/rowprint.h"

#include <algorithm>

#include "config/config_rec.h"
#include "print/limits.h"
#include "print/output.h"
#include "print/pagehead.h"
#include "print/pause.h"

namespace {

const printer_def& def() {
    return vexalo_cfg.printer;
}

int bounded_count(int count) {
    return std::min(count, MAX_PICS_PER_ROW);
}

// One graphics line: the slice of N bytes at offset of each cell.
template <size_t N>
void add_line_data(OutputRun& run, int count, pic_cell* const* cells, size_t offset) {
    run.command(def().graphics_cmd[count]);
    for (int i = 0; i < count; ++i) run.data_slice<N>(cells[i]->cell_bits + offset);
    run.command(def().graphics_line_end);
}

void send_captions(OutputRun& run, int count, pic_cell* const* cells, PrintPoll& poll) {
    for (int i = 0; i < count && !abortprint; ++i) {
        run.centred(cells[i]->pic_name, CAPTION_WIDTH);
        run.command(def().caption_gap);
        run.send();
        poll.poll();
    }
}

}  // namespace

PrintPoll& no_poll() {
    static struct : PrintPoll {
        void poll() override {}
    } none;
    return none;
}

void sendprnxlat(uint8_t byte) {
    send_data(&byte, 1);
}

// Each graphics line, and each caption, goes to the channel as one run just
// before the poll that follows it.
void printpixrow_v(int count, pic_cell* const* cells, PrintPoll& poll) {
    count = bounded_count(count);
    if (count < 1) return;
    const int passes = def().dots_per_byte > 7 ? 8 : 9;
    OutputRun run;
    run.text("\r\n");
    run.command(def().graphics_spacing);
    for (int p = 0; p < passes && !abortprint; ++p) {
        run.command(def().condensed_on);
        run.blanks(LEFT_MARGIN_BLANKS);
        run.command(def().condensed_off);
        add_line_data<CELL_COLS>(run, count, cells, size_t{CELL_COLS} * p);
        run.text("\r\n");
        run.send();
        poll.poll();
    }
    run.command(def().condensed_on);
    run.blanks(LEFT_MARGIN_BLANKS);
    send_captions(run, count, cells, poll);
    run.command(def().condensed_off);
    run.text("\r\n");
}

void printpixrow_h(int count, pic_cell* const* cells, PrintPoll& poll) {
    count = bounded_count(count);
    if (count < 1) return;
    OutputRun run;
    run.text("\r\n");
    run.command(def().graphics_spacing);
    for (int y = 0; y < CELL_ROWS && !abortprint; ++y) {
        add_line_data<RASTER_ROW_BYTES>(run, count, cells, size_t{RASTER_ROW_BYTES} * y);
        run.send();
        poll.poll();
    }
    run.command(def().condensed_on);
    run.text("\r");
    run.blanks(LEFT_MARGIN_BLANKS);
    send_captions(run, count, cells, poll);
    run.command(def().condensed_off);
}

void printpixrow(int count, pic_cell* const* cells, PrintPoll& poll) {
    if (def().graphics_mode == 1)
        printpixrow_v(count, cells, poll);
    else
        printpixrow_h(count, cells, poll);
}
