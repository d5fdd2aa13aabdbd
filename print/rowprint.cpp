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

void send_line_data(int count, pic_cell* const* cells, int offset, int n) {
    send_command(def().graphics_cmd[count]);
    for (int i = 0; i < count; ++i) send_data(cells[i]->cell_bits + offset, n);
    send_command(def().graphics_line_end);
}

void send_captions(int count, pic_cell* const* cells, PrintPoll& poll) {
    for (int i = 0; i < count && !abortprint; ++i) {
        send_text(centerstr(cells[i]->pic_name, CAPTION_WIDTH));
        send_command(def().caption_gap);
        poll.poll();
    }
}

}  // namespace

void sendprnxlat(uint8_t byte) {
    send_data(&byte, 1);
}

void printpixrow_v(int count, pic_cell* const* cells, PrintPoll& poll) {
    count = bounded_count(count);
    if (count < 1) return;
    const int passes = def().dots_per_byte > 7 ? 8 : 9;
    send_text("\r\n");
    send_command(def().graphics_spacing);
    for (int p = 0; p < passes && !abortprint; ++p) {
        send_command(def().condensed_on);
        send_blanks(LEFT_MARGIN_BLANKS);
        send_command(def().condensed_off);
        send_line_data(count, cells, CELL_COLS * p, CELL_COLS);
        send_text("\r\n");
        poll.poll();
    }
    send_command(def().condensed_on);
    send_blanks(LEFT_MARGIN_BLANKS);
    send_captions(count, cells, poll);
    send_command(def().condensed_off);
    send_text("\r\n");
}

void printpixrow_h(int count, pic_cell* const* cells, PrintPoll& poll) {
    count = bounded_count(count);
    if (count < 1) return;
    send_text("\r\n");
    send_command(def().graphics_spacing);
    for (int y = 0; y < CELL_ROWS && !abortprint; ++y) {
        send_line_data(count, cells, RASTER_ROW_BYTES * y, RASTER_ROW_BYTES);
        poll.poll();
    }
    send_command(def().condensed_on);
    send_text("\r");
    send_blanks(LEFT_MARGIN_BLANKS);
    send_captions(count, cells, poll);
    send_command(def().condensed_off);
}

void printpixrow(int count, pic_cell* const* cells, PrintPoll& poll) {
    if (def().graphics_mode == 1)
        printpixrow_v(count, cells, poll);
    else
        printpixrow_h(count, cells, poll);
}
