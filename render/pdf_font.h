// The faces printed text is set in, embedded in the PDF: the face cairo
// resolves for the style (through fontconfig, as the PNG pages draw it),
// with only the glyphs the document prints, taken out of the TrueType
// font's own tables once at the end (any other face as a Type 3 font of
// its outlines). Characters are codes, each a glyph of the subset, with a
// table back to Unicode so that readers find the text.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/cairo_text.h"
#include "render/pdf_file.h"

namespace vexalo::render {

class PdfFont {
  public:
    // The face of the style; null with *error saying why when none can be had.
    static std::unique_ptr<PdfFont> open(bool bold, bool italic, std::string* error);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    const FaceMetrics& metrics() const { return metrics_; }
    // The characters' glyph codes, and how many bytes a code takes.
    std::vector<std::uint16_t> codes(const std::string& cp437);
    int code_bytes() const { return 1; }
    // Writes the font and everything it needs; `number` is the font's own,
    // the one pages name. False with *error when its tables cannot be read.
    bool write(PdfFile& file, int number, std::string* error);

  private:
    PdfFont(cairo_scaled_font_t* font, bool truetype);
    std::uint16_t code_of(std::uint8_t byte);
    std::string subset_name() const;

    cairo_scaled_font_t* font_;
    FaceMetrics metrics_;
    bool truetype_;
    // Each byte's code, 0 until printed; the subset's glyphs in the face,
    // in code order (the glyph of code 0 is the face's .notdef).
    std::array<std::uint16_t, 256> code_{};
    std::vector<unsigned long> glyphs_{0};
    std::vector<char32_t> unicode_{0};  // each code's character
};

// A TrueType font of only the given glyphs of the face's tables (glyph i of
// the new font is glyphs[i]; the glyphs their composites are made of
// follow), without the hinting programs; empty when the tables are
// unreadable. `table` returns a table's bytes, empty if the face has none.
std::string truetype_subset(const std::function<std::string(const char tag[4])>& table,
                            const std::vector<std::uint16_t>& glyphs);

}  // namespace vexalo::render
