/*
 * Draws a run of printer text as real glyphs whose width and height come from the run, not from
 * the font. The face is selected, measured at unit size and then scaled through the font matrix,
 * in that order. The bytes become UTF-8, cairo turns them into glyphs, and each glyph is moved to
 * its cell before it is shown. Measurements stay cached per thread.
 */
#include "render/cairo_text.h"

#include <vector>

#include "base/cp437.h"

namespace vexalo::render {

namespace {

// Measured once for each face (and thread).
const FaceMetrics& face_metrics(cairo_t* cr, bool bold, bool italic) {
    thread_local FaceMetrics measured[2][2] = {};
    FaceMetrics& m = measured[bold][italic];
    // A zero advance marks an entry not yet measured; measure_face always gives a positive one.
    if (m.advance > 0) return m;
    cairo_matrix_t unit;
    cairo_matrix_init_identity(&unit);
    // Measuring leaves the unit matrix set on cr, so the caller must set its own afterwards. Face
    // and font options must already be chosen, since the scaled font is built from them.
    cairo_set_font_matrix(cr, &unit);
    m = measure_face(cairo_get_scaled_font(cr));
    return m;
}

}  // namespace

// The fallbacks keep both figures above zero, because the run's scales divide by them. Cairo's y
// runs downward, so a capital's bearing is negative and its sign is turned.
FaceMetrics measure_face(cairo_scaled_font_t* unit_font) {
    FaceMetrics m;
    cairo_text_extents_t ext;
    cairo_scaled_font_text_extents(unit_font, "M", &ext);
    m.advance = ext.x_advance > 0 ? ext.x_advance : 0.6;
    cairo_scaled_font_text_extents(unit_font, "H", &ext);
    m.cap_height = -ext.y_bearing > 0 ? -ext.y_bearing : 0.73;
    return m;
}

std::string cp437_utf8(const std::string& cp437) {
    std::string out;
    out.reserve(cp437.size() * 2);
    for (unsigned char byte : cp437) append_utf8(out, cp437_to_unicode(byte));
    return out;
}

void draw_text_run(cairo_t* cr, const TextRun& run) {
    if (run.cp437.empty() || run.advance <= 0 || run.cap_height <= 0) return;
    cairo_save(cr);
    // The outlines as drawn, not snapped to a pixel grid: at small sizes
    // hinting a narrowed font drops whole strokes.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, cairo_get_antialias(cr));
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cr, kTextFamily,
                           run.italic ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                           run.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double advance = points(run.advance);
    const FaceMetrics& face = face_metrics(cr, run.bold, run.italic);
    cairo_matrix_t m;
    // With a face advance of 0.6 and capitals of 0.73, a run of 7.2-point cells and 7.3-point
    // capitals gets scales 12 and 10.
    cairo_matrix_init_scale(&m, run_x_scale(run, face), run_size(run, face));
    cairo_set_font_matrix(cr, &m);
    cairo_set_source_rgb(cr, 0, 0, 0);

    const std::string utf8 = cp437_utf8(run.cp437);
    const double x = points(run.x), y = points(run.baseline);
    cairo_glyph_t* glyphs = nullptr;
    int glyph_count = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int cluster_count = 0;
    cairo_text_cluster_flags_t flags{};
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_text_to_glyphs(font, x, y, utf8.data(), static_cast<int>(utf8.size()),
                                         &glyphs, &glyph_count, &clusters, &cluster_count,
                                         &flags) == CAIRO_STATUS_SUCCESS) {
        // Each character at its printer cell, whatever the font's own
        // spacing; a cluster is one character here.
        int g = 0;
        // In a run starting at 72 points with 7.2-point cells, character 2 lands at 86.4.
        for (int c = 0; c < cluster_count; ++c) {
            for (int k = 0; k < clusters[c].num_glyphs && g < glyph_count; ++k, ++g) {
                glyphs[g].x = x + advance * c;
                glyphs[g].y = y;
            }
        }
        cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyph_count,
                               clusters, cluster_count, flags);
        cairo_glyph_free(glyphs);
        cairo_text_cluster_free(clusters);
    }
    if (run.underline) {
        // The width counts code page bytes, one a cell, not the longer UTF-8 text.
        cairo_rectangle(cr, x, underline_top(run) / kUnitsPerPoint,
                        advance * static_cast<double>(run.cp437.size()),
                        underline_thickness(run) / kUnitsPerPoint);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace vexalo::render
