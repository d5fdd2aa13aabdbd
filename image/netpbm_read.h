// The Netpbm images (PBM, PGM and PPM, plain and raw) from their bytes.
#pragma once

#include <string>
#include <string_view>

#include "print/bitmap.h"

// True when the bytes start like a Netpbm image ("P1" to "P6").
bool looks_like_netpbm(std::string_view bytes);

// The image's dots, darker than half its maximum value, those of the
// keep_width x keep_height pixels at its top left; *width and *height the
// whole image's size. False with *error set when the bytes are no whole
// image or it is larger than max_side.
bool read_netpbm(std::string_view bytes, int max_side, int keep_width, int keep_height,
                 Bitmap* dots, int* width, int* height, std::string* error);
