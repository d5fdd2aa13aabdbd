// Pictures as image files: PBM, PGM, PPM and PNG images of any bit depth read
// as dots, and dots written as 1-bit PNG images whose resolution is recorded.
#pragma once

#include <string>

#include "platform/safe_replace.h"
#include "print/bitmap.h"

// The most pixels an image may have across or down.
constexpr int IMAGE_SIDE_MAX = 8192;

// The pixels a reader keeps of an image: those of the window at its top
// left. The rest are read past (a PNG's rows below it not even decoded).
struct ImageWindow {
    int width = IMAGE_SIDE_MAX, height = IMAGE_SIDE_MAX;
};

struct ImageSize {
    int width = 0, height = 0;
};

// Reads the image; a pixel darker than half brightness (and at least half
// opaque) is a dot. Only the window's pixels are kept, and *size (when
// given) is the whole image's. A file larger than an image of the window's
// size can need in any of these kinds is refused before it is read. False
// with *error set to why it cannot be used: it cannot be read, is no image
// of these kinds, is damaged or too large.
bool read_image(const std::string& path, Bitmap* dots, std::string* error,
                const ImageWindow& window = {}, ImageSize* size = nullptr);

// The dots of an image drawn scale_x x scale_y pixels a dot: a block with
// at least half of its pixels set is a dot (a part block at the right or
// bottom edge counts as a whole one).
Bitmap dots_of_blocks(const Bitmap& pixels, int scale_x, int scale_y);

// How an exported picture is drawn: each dot scale_x pixels across and
// scale_y down, and the pixels per metre the image records.
struct PngLayout {
    int scale_x = 1, scale_y = 1;
    long pixels_per_metre_x = 0, pixels_per_metre_y = 0;
};

// Writes the dots as a 1-bit grey PNG image (dots black, the rest white),
// into a temporary file renamed over the host path when it is whole. False
// with *error set when it cannot be written (nothing is left then).
bool write_png(const std::string& path, const Bitmap& dots, const PngLayout& layout,
               std::string* error);

// The same image written into a temporary file already created, which the
// caller commits; false with errno set when it cannot be written.
bool write_png(SafeReplace& file, const Bitmap& dots, const PngLayout& layout);
