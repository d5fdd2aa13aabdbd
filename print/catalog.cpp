/*
 * Drives one catalogue run: skips the pictures header, then builds each page from a page header,
 * rows that the family's reader fills into the job's shared cells, and a form feed. The observer
 * hears of a row after its reading and before its printing.
 */
#include "print/catalog.h"

#include <cstring>

#include "base/dos_names.h"
#include "print/output.h"
#include "print/pagehead.h"
#include "print/rowprint.h"

std::string catalog_title(const library_family& family) {
    return std::string(family.kind) + " Graphics Catalog";
}

long print_catalog_stream(CatalogJob& job, const library_family& family, const char* library_path,
                          LibraryFiles& files) {
    const std::string title = catalog_title(family);
    const printer_def& def = job.printer.def();
    pic_cell* const* cells = job.rows.cells;
    // A pictures file shorter than its header ends the library at once: one page header is
    // printed, but no rows.
    bool end = !skip_pictures_header(family, files.pictures);
    LibraryStream names(files.names), pictures(files.pictures);
    long number = 1;
    do {
        printpagehead(job, title.c_str(), library_path);
        job.poll();
        const int rows = job.printer.rows_per_page();
        for (int row = 0; row < rows && !job.stopped() && !end; ++row) {
            job.observer.row_starting();
            int count = 0;
            // A non-zero result makes this row the last; pictures that came with it are still
            // printed.
            end = family.reader(job.printer, names, pictures, &count, cells) != 0;
            if (count <= 0) {
                end = true;
                continue;
            }
            job.observer.row_listed(count, cells, static_cast<int>(number));
            number += count;
            printpixrow(job, count, cells);
        }
        if (!job.stopped()) send_command(job, def.form_feed);
    } while (!end && !job.stopped());
    // Sent after a stop too.
    send_command(job, def.text_spacing);
    send_command(job, def.graphics_cmd[0]);
    // number is the next picture's: rows of 5, 5 and 3 leave it at 14, so 13 is returned.
    return number - 1;
}

long run_catalog(CatalogJob& job, const library_family& family, const char* library_path,
                 LibraryFiles& files) {
    const long printed = print_catalog_stream(job, family, library_path, files);
    job.finish();
    return printed;
}
