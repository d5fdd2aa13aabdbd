// export: each picture the catalogue prints as a 1-bit PNG image, and the
// names in a text file, so that build can make the library again. The
// folder is made safe as a whole: every image is renamed into place as it
// is whole, then the folder is synced once, and names.txt, its index, is
// written last. Whatever stood at a name written (a link included) is
// replaced, never written through.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "image/image_file.h"
#include "library/picture_names.h"
#include "platform/safe_replace.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/picture_dots.h"

namespace {

// The built-in Epson FX prints 120 dots an inch across (ESC L) and 72 down
// (8 pins, 8/72 inch a line): 3 x 5 pixels a dot give square pixels of
// 1/360 inch, a picture in the proportions it has on paper.
constexpr int DEFAULT_SCALE_X = 3, DEFAULT_SCALE_Y = 5;
constexpr long DOTS_PER_INCH_X = 120, DOTS_PER_INCH_Y = 72;

// Pixels per inch as pixels per metre (an inch is 254/10000 metre), rounded.
long per_metre(long per_inch) {
    return (per_inch * 10000 + 127) / 254;
}

PngLayout layout_of(const LibOptions& options) {
    PngLayout layout;
    layout.scale_x = options.scale_x ? options.scale_x : DEFAULT_SCALE_X;
    layout.scale_y = options.scale_y ? options.scale_y : DEFAULT_SCALE_Y;
    layout.pixels_per_metre_x = per_metre(DOTS_PER_INCH_X * layout.scale_x);
    layout.pixels_per_metre_y = per_metre(DOTS_PER_INCH_Y * layout.scale_y);
    return layout;
}

// "007-CIRCLE_7.png": the number as wide as the largest one, at least 3 digits.
std::string picture_file_name(size_t number, size_t count, const std::string& record) {
    const int digits = std::max<int>(3, static_cast<int>(std::to_string(count).size()));
    std::string text = std::to_string(number);
    text.insert(0, static_cast<size_t>(std::max<int>(0, digits - int(text.size()))), '0');
    const std::string safe = file_safe_name(record);
    return text + (safe.empty() ? "" : "-" + safe) + ".png";
}

// One image, renamed into place unsynced: the folder is synced once at the
// end. *replaced counts the files that stood at their names.
bool write_picture(const std::string& path, const Bitmap& dots, const PngLayout& layout,
                   size_t* replaced) {
    SafeReplace file;
    if (!file.create_host(path) || !write_png(file, dots, layout) || !file.commit_unsynced())
        return false;
    *replaced += file.replaces();
    return true;
}

// An empty shape (no rows, or rows of no bytes) prints as a blank cell: a
// blank image of one pixel, which builds again into a shape without dots.
Bitmap image_dots(const library_picture& picture) {
    Bitmap dots = picture_bitmap(picture);
    return dots.width > 0 && dots.height > 0 ? dots : Bitmap(1, 1);
}

int cannot_write(const std::string& path) {
    say(path + ": cannot be written: " + std::strerror(errno));
    return EXIT_OUTPUT_FAILED;
}

}  // namespace

int run_export(const LibOptions& options) {
    OpenLibrary lib;
    if (const int status = open_one_library(options, options.operands[0], &lib)) return status;
    namespace fs = std::filesystem;
    const fs::path folder = options.output;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        say(options.output + ": cannot make the folder: " + (ec ? ec.message() : "not a folder"));
        return EXIT_OUTPUT_FAILED;
    }
    const PngLayout layout = layout_of(options);
    const size_t count = lib.counts().printed();
    const std::string names_path = (folder / "names.txt").string();
    SafeReplace names;
    if (!names.create_host(names_path) || !lib.rewind()) return cannot_write(names_path);
    size_t replaced = 0;
    library_records records(*lib.family, lib.files.names, lib.files.pictures, true);
    library_name name;
    library_picture picture;
    for (size_t n = 1; n <= count && records.next(&name, &picture); ++n) {
        const std::string path = (folder / picture_file_name(n, count, name.record)).string();
        if (!write_picture(path, image_dots(picture), layout, &replaced)) return cannot_write(path);
        const std::string line = shown_name(name.record, true) + "\n";
        if (!names.write(line.data(), line.size())) return cannot_write(names_path);
    }
    if (!sync_folder(options.output)) {
        say(options.output + ": cannot be synced: " + std::strerror(errno));
        return EXIT_OUTPUT_FAILED;
    }
    // The index last: a folder with names.txt holds every image it names.
    if (!names.commit()) return cannot_write(names_path);
    replaced += names.replaces();
    if (replaced)
        say(options.output + ": " + std::to_string(replaced) +
            (replaced == 1 ? " file that stood there was" : " files that stood there were") +
            " replaced");
    return EXIT_DONE;
}
