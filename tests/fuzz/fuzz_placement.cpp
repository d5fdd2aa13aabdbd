// Placement and row printing over arbitrary printer definitions and cells:
// any geometry a reader could set (row bytes, dot width and height up to
// 255), any picture bytes, any dots_per_byte, dot_mask, graphics mode,
// command counts and translations. Nothing is read or written outside a
// cell, and the row goes to /dev/null through the printer channel.
//
// Input: the printer definition (554 bytes), a byte whose low three bits
// (+1, bounded to 7) are the row's pictures, then per picture its row bytes,
// dot width, dot height, a 16-bit little-endian count of picture bytes
// (bounded to the reader's 2048-byte buffer) and its name (16 bytes); the
// rest are the picture bytes, taken in turn.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/config_rec.h"
#include "print/pictable.h"
#include "print/printmaster.h"
#include "print/rowprint.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

class NoPause : public CatalogObserver {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    init_config(&vexalo_cfg);
    in.take(&vexalo_cfg.printer, sizeof vexalo_cfg.printer);
    const int count = (in.byte() & 7) % MAX_PICS_PER_ROW + 1;

    std::unique_ptr<pic_cell> owned[MAX_PICS_PER_ROW];
    pic_cell* cells[MAX_PICS_PER_ROW];
    for (int i = 0; i < MAX_PICS_PER_ROW; ++i) {
        owned[i] = std::make_unique<pic_cell>();
        cells[i] = owned[i].get();
    }
    const CatalogPrinter printer(vexalo_cfg.printer, vexalo_cfg.printer.rows_per_page);
    clear_cells(cells);
    for (int i = 0; i < count; ++i) {
        uint8_t geometry[5];
        in.take(geometry, sizeof geometry);
        set_cell_geometry(cells[i], geometry[0], geometry[1], geometry[2]);
        in.take(cells[i]->pic_name, NAME_RECORD_BYTES);
        cells[i]->pic_name[NAME_RECORD_BYTES] = '\0';
        const int n = (geometry[3] | geometry[4] << 8) % (SHAPE_BODY_MAX + 1);
        // The bytes in a buffer of exactly n, so a read past them is seen.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[n ? n : 1]);
        in.take(bytes.get(), static_cast<size_t>(n));
        movepictotable(printer.geometry(), n, bytes.get(), cells[i]);
    }
    NoPause poll;
    DiscardSink sink;
    StopToken stop;
    const CatalogJob job(printer, sink, stop, poll);
    printpixrow(job, count, cells);
    return 0;
}
