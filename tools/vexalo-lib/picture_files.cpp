#include "tools/vexalo-lib/picture_files.h"

#include <algorithm>

#include "library/picture_names.h"
#include "platform/safe_replace.h"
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

}  // namespace

PngLayout picture_layout(int scale_x, int scale_y) {
    PngLayout layout;
    layout.scale_x = scale_x ? scale_x : DEFAULT_SCALE_X;
    layout.scale_y = scale_y ? scale_y : DEFAULT_SCALE_Y;
    layout.pixels_per_metre_x = per_metre(DOTS_PER_INCH_X * layout.scale_x);
    layout.pixels_per_metre_y = per_metre(DOTS_PER_INCH_Y * layout.scale_y);
    return layout;
}

std::string picture_file_name(size_t number, size_t count, const std::string& record) {
    return numbered_file_name(number, count, file_safe_name(record));
}

std::string numbered_file_name(size_t number, size_t count, const std::string& safe) {
    const size_t digits = std::max<size_t>(3, std::to_string(count).size());
    std::string text = std::to_string(number);
    text.insert(0, digits > text.size() ? digits - text.size() : 0, '0');
    return text + (safe.empty() ? "" : "-" + safe) + ".png";
}

// An empty shape (no rows, or rows of no bytes) prints as a blank cell: a
// blank image of one pixel, which builds again into a shape without dots.
Bitmap image_dots(const library_picture& picture) {
    Bitmap dots = picture_bitmap(picture);
    return dots.width > 0 && dots.height > 0 ? dots : Bitmap(1, 1);
}

bool write_picture(const std::string& path, const Bitmap& dots, const PngLayout& layout,
                   size_t* replaced) {
    SafeReplace file;
    if (!file.create_host(path) || !write_png(file, dots, layout) || !file.commit_unsynced())
        return false;
    *replaced += file.replaces();
    return true;
}
