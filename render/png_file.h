// The one PNG encoder: a grey image of 1 or 8 bits a pixel written through
// libpng to a descriptor, its rows asked for one at a time in order, so a
// large page is never held whole. The exported pictures and the rendered
// pages are both written by it.
#pragma once

#include <functional>
#include <string>

namespace vexalo::render {

struct PngFormat {
    int width = 0, height = 0;
    int bit_depth = 1;  // 1 or 8
    // 0 records no resolution.
    long pixels_per_metre_x = 0, pixels_per_metre_y = 0;
    // small: a picture of a few KB, compressed at the default level in a
    // small window. fast: a page, mostly blank, at the fastest level.
    enum class Deflate { small, fast } deflate = Deflate::small;
};

// Fills row y of the image as it is stored, grey 0 black: (width *
// bit_depth + 7) / 8 bytes.
using PngRows = std::function<void(int y, unsigned char* row)>;

// Writes the image to fd, which stays open. False with *error set (the
// system's reason for a failed write, with errno kept, or the encoder's).
bool write_png_image(int fd, const PngFormat& format, const PngRows& rows, std::string* error);

}  // namespace vexalo::render
