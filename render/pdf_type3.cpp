/*
 * Writes a font whose glyphs are small content streams, for faces that cannot be embedded as
 * TrueType. For each code from 1 up, write_type3_font has glyph_path trace the outline through
 * cairo and stores it as a stream of its own, then writes the font dictionary that ties codes,
 * names, streams and widths together.
 */
#include "render/pdf_type3.h"

#include <cmath>

namespace vexalo::render {

namespace {

constexpr double kEm = 1000;

// The glyph's outline in thousandths of an em, y up, as path operators.
std::string glyph_path(cairo_scaled_font_t* unit_font, unsigned long index) {
    // The tiny surface exists only because a cairo context needs one; nothing is painted on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_scaled_font(cr, unit_font);
    cairo_scale(cr, kEm, kEm);
    cairo_glyph_t glyph{index, 0, 0};
    cairo_glyph_path(cr, &glyph, 1);
    // cairo hands paths back in user space, so without this reset the scale would be divided out
    // again and the coordinates would come back in ems.
    cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    std::string ops;
    // A tenth of a thousandth of an em is finer than any printer's dot.
    auto point = [&](const cairo_path_data_t& p) {
        // Rounds to one decimal and turns y over, as cairo counts it downwards: (123.456, -50)
        // becomes 123.5 50.
        return pdf_number(std::round(p.point.x * 10) / 10) + " " +
               pdf_number(std::round(-p.point.y * 10) / 10) + " ";
    };
    // A length counts the header and its points: 2 for a move or line, 4 for a curve, 1 for a
    // close. A path in error yields no operators.
    for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data;
         i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                ops += point(d[1]) + "m\n";
                break;
            case CAIRO_PATH_LINE_TO:
                ops += point(d[1]) + "l\n";
                break;
            case CAIRO_PATH_CURVE_TO:
                ops += point(d[1]) + point(d[2]) + point(d[3]) + "c\n";
                break;
            case CAIRO_PATH_CLOSE_PATH:
                ops += "h\n";
                break;
        }
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // A blank glyph such as a space gets no fill operator, having no path to fill.
    return ops.empty() ? ops : ops + "f\n";
}

}  // namespace

void write_type3_font(PdfFile& file, int number, cairo_scaled_font_t* unit_font,
                      const std::vector<unsigned long>& glyphs, long width, int to_unicode) {
    std::string procs, names, widths;
    // Code 0 gets no procedure or name, which is why /Differences starts at 1.
    for (std::size_t code = 1; code < glyphs.size(); ++code) {
        const int proc = file.reserve();
        const std::string name = "/g" + std::to_string(code);
        file.flate_stream(proc, "",
                          std::to_string(width) + " 0 d0\n" + glyph_path(unit_font, glyphs[code]));
        procs += name + " " + std::to_string(proc) + " 0 R ";
        names += name + " ";
    }
    // Widths do include code 0, so their number matches /FirstChar 0 to /LastChar.
    for (std::size_t code = 0; code < glyphs.size(); ++code) widths += std::to_string(width) + " ";
    file.object(number,
                "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 0 0] /FontMatrix [0.001 0 0 "
                "0.001 0 0] /CharProcs << " +
                    procs +
                    ">> /Encoding << /Type /Encoding "
                    "/Differences [1 " +
                    names + "] >> /FirstChar 0 /LastChar " + std::to_string(glyphs.size() - 1) +
                    " /Widths [" + widths + "] /ToUnicode " + std::to_string(to_unicode) +
                    " 0 R /Resources << >> >>");
}

}  // namespace vexalo::render
