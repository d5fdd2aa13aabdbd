#include "render/pdf_text.h"

#include <cmath>
#include <cstdlib>

#include "render/pdf_file.h"

namespace vexalo::render {

namespace {

// Closer than this (in text space) a glyph is where the advances put it.
constexpr double kPositionTolerance = 0.001;
// A move farther than this along the line starts a new origin rather than
// an adjustment within a string.
constexpr double kLongestAdjustment = 10;
constexpr double kOriginTolerance = 1e-6;
constexpr std::size_t kMostBuffered = 200;

void put_code(std::string& s, std::uint16_t code, int bytes) {
    for (int b = bytes - 1; b >= 0; --b) {
        const auto c = static_cast<char>((code >> (8 * b)) & 0xFF);
        if (c == '(' || c == ')' || c == '\\') s += '\\';
        if (c == '\r')
            s += "\\r";
        else
            s += c;
    }
}

}  // namespace

void PdfText::set_matrix(double sx, double sy, double x, double y) {
    sx_ = sx;
    sy_ = sy;
    origin_x_ = x;
    origin_y_ = y;
    inverse_x_ = 1.0 / sx;
    inverse_y_ = 1.0 / -sy;
    cur_x_ = cur_y_ = buffer_x_ = 0;
    out_ += pdf_number(sx) + " 0 0 " + pdf_number(-sy) + " " + pdf_number(x) + " " + pdf_number(y) +
            " Tm\n";
}

// Moves the origin to (x, y), saying the move in the present text space.
void PdfText::move_to(double x, double y) {
    double dx = text_x(x), dy = text_y(y);
    if (std::fabs(dx) < kOriginTolerance) dx = 0;
    if (std::fabs(dy) < kOriginTolerance) dy = 0;
    out_ += pdf_number(dx) + " " + pdf_number(dy) + " Td\n";
    origin_x_ = x;
    origin_y_ = y;
    cur_x_ = cur_y_ = buffer_x_ = 0;
}

// The buffered glyphs as one string: plain when the advances place every
// one, else with the adjustments, rounded so that the reader's own sum is
// followed and its error made up for.
void PdfText::flush() {
    if (glyphs_.empty()) return;
    double x = cur_x_;
    bool plain = true;
    for (const Glyph& g : glyphs_) {
        if (std::fabs(g.x - x) > kPositionTolerance) plain = false;
        x += advance_;
    }
    std::string s = plain ? "(" : "[(";
    for (const Glyph& g : glyphs_) {
        if (!plain && g.x != cur_x_) {
            long adjust = std::lround(-1000.0 * (g.x - cur_x_));
            if (std::labs(adjust) < 3) adjust = 0;
            if (adjust != 0) s += ")" + std::to_string(adjust) + "(";
            cur_x_ += static_cast<double>(adjust) / -1000.0;
        }
        put_code(s, g.code, code_bytes_);
        cur_x_ += advance_;
    }
    out_ += s + (plain ? ")Tj\n" : ")]TJ\n");
    glyphs_.clear();
    buffer_x_ = cur_x_;
}

void PdfText::run(const TextRun& run, int font, const FaceMetrics& face,
                  const std::vector<std::uint16_t>& codes, int code_bytes) {
    if (codes.empty()) return;
    const double sx = run_x_scale(run, face), sy = run_size(run, face);
    const double x = points(run.x), y = points(run.baseline), step = points(run.advance);
    const bool fresh = !open_;
    if (fresh) out_ += "BT\n";
    open_ = true;
    if (fresh || sx != sx_ || sy != sy_) {
        flush();
        set_matrix(sx, sy, x, y);
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (fresh && i == 0) font_ = -1;
        if (font != font_) {
            flush();
            out_ += "/F" + std::to_string(font) + " 1 Tf\n";
            font_ = font;
            advance_ = face.advance;
            code_bytes_ = code_bytes;
        }
        const double gx = x + step * static_cast<double>(i);
        double tx = text_x(gx);
        if (std::fabs(tx - buffer_x_) > kLongestAdjustment ||
            std::fabs(text_y(y) - cur_y_) > kPositionTolerance) {
            flush();
            move_to(gx, y);
            tx = 0;
        }
        glyphs_.push_back({codes[i], tx});
        buffer_x_ += advance_;
        if (glyphs_.size() == kMostBuffered) flush();
    }
}

void PdfText::drawing(const std::string& operators) {
    end();
    out_ += operators;
}

void PdfText::end() {
    if (!open_) return;
    flush();
    out_ += "ET\n";
    open_ = false;
}

std::string PdfText::take() {
    end();
    std::string s;
    s.swap(out_);
    return s;
}

}  // namespace vexalo::render
