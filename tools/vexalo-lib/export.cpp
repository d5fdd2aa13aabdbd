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

// The files written and those of them that replaced what stood there.
struct Written {
    size_t replaced = 0;
};

bool write_picture(const std::string& path, const Bitmap& dots, const PngLayout& layout,
                   Written* written) {
    SafeReplace file;
    if (!file.create_host(path) || !write_png(file, dots, layout) || !file.commit_unsynced()) {
        say(path + ": cannot be written: " + std::strerror(errno));
        return false;
    }
    written->replaced += file.replaces();
    return true;
}

bool write_names(const std::string& path, const std::string& text, Written* written) {
    SafeReplace file;
    if (!file.create_host(path) || !file.write(text.data(), text.size()) || !file.commit()) {
        say(path + ": cannot be written: " + std::strerror(errno));
        return false;
    }
    written->replaced += file.replaces();
    return true;
}

}  // namespace

int run_export(const LibOptions& options) {
    SurveyedLibrary lib;
    if (const int status = survey_one_library(options, options.operands[0], true, &lib))
        return status;
    namespace fs = std::filesystem;
    const fs::path folder = options.output;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        say(options.output + ": cannot make the folder: " + (ec ? ec.message() : "not a folder"));
        return EXIT_OUTPUT_FAILED;
    }
    const PngLayout layout = layout_of(options);
    const size_t count = lib.survey.printed();
    Written written;
    std::string names_text;
    for (size_t i = 0; i < count; ++i) {
        const std::string& record = lib.survey.names[i].record;
        const Bitmap dots = picture_bitmap(lib.survey.pictures[i]);
        if (dots.width == 0 || dots.height == 0) {
            say("picture " + std::to_string(i + 1) + " \"" + shown_name(record, false) +
                "\" has no dots (" + std::to_string(dots.width) + " x " +
                std::to_string(dots.height) + "): no image of it");
            continue;
        }
        const std::string path = (folder / picture_file_name(i + 1, count, record)).string();
        if (!write_picture(path, dots, layout, &written)) return EXIT_OUTPUT_FAILED;
    }
    for (size_t i = 0; i < count; ++i)
        names_text += shown_name(lib.survey.names[i].record, true) + "\n";
    if (!sync_folder(options.output)) {
        say(options.output + ": cannot be synced: " + std::strerror(errno));
        return EXIT_OUTPUT_FAILED;
    }
    if (!write_names((folder / "names.txt").string(), names_text, &written))
        return EXIT_OUTPUT_FAILED;
    if (written.replaced)
        say(options.output + ": " + std::to_string(written.replaced) +
            (written.replaced == 1 ? " file that stood there was"
                                   : " files that stood there were") +
            " replaced");
    return EXIT_DONE;
}
