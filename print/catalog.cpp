#include "print/catalog.h"

#include <cstring>

#include "base/dos_names.h"
#include "print/output.h"
#include "print/pagehead.h"
#include "print/rowprint.h"

const library_family family_table[LIBRARY_FAMILY_COUNT] = {
    // kind, names and pictures extensions, header bytes, reader, directory, word
    {"Print Shop(tm)", ".NAM", ".DAT", 0, getpixrowps, &config_rec::printshop_dir, "printshop"},
    {"New Print Shop(tm) \"Original\" Style", ".PNM", ".POG", NEW_PS_HEADER_BYTES, getpixrowps,
     &config_rec::printshop_dir, "pog"},
    {"New Print Shop(tm) \"New\" Style", ".PNM", ".PNG", NEW_PS_HEADER_BYTES, getpixrowps,
     &config_rec::printshop_dir, "png"},
    {"PrintMaster(tm)", ".SDR", ".SHP", 0, getpixrownm, &config_rec::printmaster_dir,
     "printmaster"},
    {"NewsMaster(tm)", ".SDR", ".SHP", 0, getpixrownm, &config_rec::newsmaster_dir, "newsmaster"},
};

const library_family& family_printshop = family_table[0];
const library_family& family_printshop_pog = family_table[1];
const library_family& family_printshop_png = family_table[2];
const library_family& family_printmaster = family_table[3];
const library_family& family_newsmaster = family_table[4];

LibraryFiles::~LibraryFiles() {
    if (names) std::fclose(names);
    if (pictures) std::fclose(pictures);
}

static std::FILE* open_raw(const std::string& dos_path) {
    const std::optional<std::string> host = dos_resolve(dos_path);
    return host ? std::fopen(host->c_str(), "rbe") : nullptr;
}

std::optional<std::string> open_library(const library_family& family, const char* library_path,
                                        LibraryFiles& files) {
    const std::string names_path = std::string(library_path) + family.names_ext;
    const std::string pictures_path = std::string(library_path) + family.pictures_ext;
    files.names = open_raw(names_path);
    if (!files.names) return names_path;
    files.pictures = open_raw(pictures_path);
    if (!files.pictures) {
        std::fclose(files.names);
        files.names = nullptr;
        return pictures_path;
    }
    return std::nullopt;
}

std::string catalog_title(const library_family& family) {
    return std::string(family.kind) + " Graphics Catalog";
}

bool skip_pictures_header(const library_family& family, std::FILE* pictures, size_t* got) {
    uint8_t header[NEW_PS_HEADER_BYTES];
    const size_t n = static_cast<size_t>(std::min(family.header_bytes, NEW_PS_HEADER_BYTES));
    const size_t read = n ? std::fread(header, 1, n, pictures) : 0;
    if (got) *got = read;
    return read == n;
}

long print_catalog_stream(CatalogJob& job, const library_family& family, const char* library_path,
                          LibraryFiles& files) {
    const std::string title = catalog_title(family);
    const printer_def& def = job.printer.def();
    pic_cell* const* cells = job.rows.cells;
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
    send_command(job, def.text_spacing);
    send_command(job, def.graphics_cmd[0]);
    return number - 1;
}

long run_catalog(CatalogJob& job, const library_family& family, const char* library_path,
                 LibraryFiles& files) {
    const long printed = print_catalog_stream(job, family, library_path, files);
    job.observer.ending();
    job.sink.finish();
    return printed;
}
