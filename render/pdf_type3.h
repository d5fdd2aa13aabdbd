// A face that is not TrueType (cairo's own when fontconfig finds no font)
// embedded as a Type 3 font: each glyph's outline as cairo gives it, drawn
// as a filled path, one-byte codes.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "render/pdf_file.h"

namespace vexalo::render {

// Writes the font `number` of the glyphs (code i is glyphs[i], code 0 the
// face's missing glyph), each `width` thousandths of an em wide, with the
// table back to Unicode `to_unicode` (a CMap object's number).
void write_type3_font(PdfFile& file, int number, cairo_scaled_font_t* unit_font,
                      const std::vector<unsigned long>& glyphs, long width, int to_unicode);

}  // namespace vexalo::render
