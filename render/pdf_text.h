// The printed text of a page as content-stream operators. Each character
// stands at its cell; runs on one line share a text object and a string
// with small adjustments, a new line or a far cell moves the text origin,
// and a character's place is reckoned in the text space of the current
// matrix exactly as the PDF and PNG pages have always reckoned it, so the
// glyphs land on the same fractions of a pixel in any reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/cairo_text.h"
#include "render/page_sink.h"

namespace vexalo::render {

class PdfText {
  public:
    // The run's characters, codes[i] the i-th's glyph code (of code_bytes
    // bytes) in the font `font` (a resource name's number) whose measures
    // are `face`.
    void run(const TextRun& run, int font, const FaceMetrics& face,
             const std::vector<std::uint16_t>& codes, int code_bytes);
    // Other operators, after the text object so far.
    void drawing(const std::string& operators);
    // Closes the text object, if one is open.
    void end();
    // The operators so far.
    std::string take();

  private:
    struct Glyph {
        std::uint16_t code;
        double x;  // in text space
    };
    void set_matrix(double sx, double sy, double x, double y);
    void move_to(double x, double y);
    void flush();
    double text_x(double x) const { return inverse_x_ * x + -origin_x_ * inverse_x_; }
    double text_y(double y) const { return inverse_y_ * y + -origin_y_ * inverse_y_; }

    std::string out_;
    bool open_ = false;
    int font_ = -1;
    double sx_ = 0, sy_ = 0, origin_x_ = 0, origin_y_ = 0, inverse_x_ = 0, inverse_y_ = 0;
    double advance_ = 0;  // a glyph's advance in text space
    int code_bytes_ = 2;
    double cur_x_ = 0, cur_y_ = 0, buffer_x_ = 0;
    std::vector<Glyph> glyphs_;
};

}  // namespace vexalo::render
