// Pictures drawn with characters, in the proportions they have on paper
// (the built-in Epson FX prints 120 dots an inch across and 72 down; a
// character cell is about twice as high as it is wide).
#pragma once

#include <string>
#include <vector>

#include "print/bitmap.h"
#include "tools/vexalo-lib/options.h"

// The picture as lines of UTF-8 text (plain ASCII for DrawStyle::ascii), all
// of the same number of columns.
std::vector<std::string> draw_picture(const Bitmap& dots, DrawStyle style);
