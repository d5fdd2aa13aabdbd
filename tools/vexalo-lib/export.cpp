// export: each printed picture as a 1-bit PNG and the names in names.txt,
// for build to make the library again. Each image is renamed into place once
// whole, the folder synced once, names.txt (the index) written last; what
// stood at a name, a link included, is replaced, never written through.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "library/picture_names.h"
#include "platform/safe_replace.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/picture_files.h"

namespace {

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
    const PngLayout layout = picture_layout(options.scale_x, options.scale_y);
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
