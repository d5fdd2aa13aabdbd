// Both row readers over arbitrary library bytes and an arbitrary printer
// definition, all from the fuzz input: whatever the files hold, nothing is
// read or written outside a cell or a stream's block, every row holds at most
// a row's pictures with their names ended in their field, and the reading
// ends.
//
// With bit 2 of the selector the whole catalogue core reads the library
// instead, pages and all, with the definition's rows per page, to /dev/null.
//
// Input: a selector byte (bit 0: PrintMaster/NewsMaster reader, else Print
// Shop; bit 1: skip a New Print Shop header first), the printer definition
// (554 bytes, zeros where the input is short), a 16-bit little-endian length
// of the names file, the names file, and the rest as the pictures file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/config_rec.h"
#include "print/catalog.h"
#include "print/limits.h"
#include "print/pictable.h"
#include "print/readers.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

class Quiet : public CatalogObserver {};

// The catalogue of the library as the menu prints it.
void print_whole_catalogue(uint8_t selector, const CatalogPrinter& printer, LibraryFiles& files) {
    const library_family& family = selector & 1   ? family_printmaster
                                   : selector & 2 ? family_printshop_pog
                                                  : family_printshop;
    Quiet quiet;
    DiscardSink sink;
    StopToken stop;
    CatalogJob job(printer, sink, stop, quiet);
    print_catalog_stream(job, family, "FUZZ", files);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    uint8_t selector = 0;
    in.take(&selector, 1);
    init_config(&vexalo_cfg);
    in.take(&vexalo_cfg.printer, sizeof vexalo_cfg.printer);
    uint8_t length[2];
    in.take(length, 2);
    const size_t names_size = std::min<size_t>(length[0] | length[1] << 8, in.size);
    std::FILE* names = open_bytes(in.data, names_size);
    std::FILE* pictures = open_bytes(in.data + names_size, in.size - names_size);

    // Cells of their own on the heap, so a write past one is seen.
    std::unique_ptr<pic_cell> owned[MAX_PICS_PER_ROW];
    pic_cell* cells[MAX_PICS_PER_ROW];
    for (int i = 0; i < MAX_PICS_PER_ROW; ++i) {
        owned[i] = std::make_unique<pic_cell>();
        cells[i] = owned[i].get();
    }
    const CatalogPrinter printer(vexalo_cfg.printer, vexalo_cfg.printer.rows_per_page);
    if (selector & 4) {
        LibraryFiles files;  // closes both
        files.names = names;
        files.pictures = pictures;
        print_whole_catalogue(selector, printer, files);
        return 0;
    }
    const row_reader reader = selector & 1 ? getpixrownm : getpixrowps;
    if (selector & 2) {
        uint8_t header[NEW_PS_HEADER_BYTES];
        if (std::fread(header, 1, sizeof header, pictures) != sizeof header) {
        }
    }
    {
        // The streams go before their files.
        LibraryStream names_in(names), pictures_in(pictures);
        const int wanted = printer.pics_per_row();
        if (wanted != bounded_pics_per_row(vexalo_cfg.printer)) std::abort();
        // Every row but the last takes at least a name record per picture.
        const size_t rows_max = names_size / NAME_RECORD_BYTES + 1;
        int end = 0;
        for (size_t rows = 0; !end; ++rows) {
            if (rows > rows_max) std::abort();  // a reader that never ends
            int count = -1;
            end = reader(printer, names_in, pictures_in, &count, cells);
            if (count < 0 || count > wanted || (!end && count != wanted)) std::abort();
            for (int i = 0; i < count; ++i)
                if (!std::memchr(cells[i]->pic_name, 0, sizeof cells[i]->pic_name)) std::abort();
        }
    }
    std::fclose(names);
    std::fclose(pictures);
    return 0;
}
