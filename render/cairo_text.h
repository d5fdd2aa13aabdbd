// Printed text drawn with cairo as real text: a monospace font stretched or
// narrowed to the printer's pitch, each character at its own cell, so the
// characters sit exactly where the printer put them and a PDF reader finds
// them as text (code page 437 bytes given as their Unicode characters).
#pragma once

#include <cairo.h>

#include <string>

#include "render/page_sink.h"

namespace vexalo::render {

inline constexpr double kUnitsPerPoint = kUnitsPerInch / 72.0;

inline double points(Unit u) {
    return static_cast<double>(u) / kUnitsPerPoint;
}

// The underline as a column printer prints it: a row of dots a seventh of
// the capitals thick, a pin's gap below the baseline; in units from the
// page's top.
inline double underline_top(const TextRun& run) {
    return static_cast<double>(run.baseline) + static_cast<double>(run.cap_height) * 2 / 7;
}
inline double underline_thickness(const TextRun& run) {
    return static_cast<double>(run.cap_height) / 7;
}

// A face's advance and capitals' height at a size of one point, measured
// on a font of unit size, so that the pitch comes out exact whichever
// monospace font fontconfig gives and the capitals stand as tall as the
// printer's.
struct FaceMetrics {
    double advance = 0, cap_height = 0;
};
FaceMetrics measure_face(cairo_scaled_font_t* unit_font);

// The font matrix of a run in a face so measured: its scale across and
// down, in points.
inline double run_x_scale(const TextRun& run, const FaceMetrics& face) {
    return points(run.advance) / face.advance;
}
inline double run_size(const TextRun& run, const FaceMetrics& face) {
    return points(run.cap_height) / face.cap_height;
}

// The family printed text is set in.
inline constexpr const char* kTextFamily = "DejaVu Sans Mono";

// The run in UTF-8, one character per byte.
std::string cp437_utf8(const std::string& cp437);

// Draws the run in black on cr, whose user space is in points from the
// page's top-left corner.
void draw_text_run(cairo_t* cr, const TextRun& run);

}  // namespace vexalo::render
