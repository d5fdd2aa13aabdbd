// What the printer-language interpreters hand to the page writers (PDF,
// PNG): pages, graphics as bands of dots, and text as runs of characters.
// Positions are whole units of one grid that holds every printer unit
// exactly (1/60, 1/72, 1/120, 1/180, 1/216, 1/240, 1/300, 1/360, 1/600,
// 1/720 inch and the character pitches), so nothing drifts across a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexalo::render {

using Unit = std::int64_t;
inline constexpr Unit kUnitsPerInch = 10800;

struct PageGeometry {
    Unit width = 0;   // paper width
    Unit height = 0;  // paper height (the form length on continuous paper)
};

// A rectangle of dots on a regular grid: dot (c, r) fills the cell from
// (x + c * dx, y + r * dy) to (x + (c + 1) * dx, y + (r + 1) * dy), as a
// pin's dot covers the space to its neighbours. Bits are row-major, the most
// significant bit of a byte first, `stride` bytes a row. The bits belong to
// the caller and are valid only during the call. Bands may overlap (several
// passes over one line); a dot printed twice is one dot.
struct DotBand {
    Unit x = 0, y = 0;    // top-left corner of dot (0, 0)'s cell
    Unit dx = 0, dy = 0;  // pitch between columns and between rows
    int columns = 0, rows = 0;
    const std::uint8_t* bits = nullptr;
    std::size_t stride = 0;
};

// Characters the printer prints as text, one cell each, left to right.
struct TextRun {
    Unit x = 0;           // left edge of the first character cell
    Unit baseline = 0;    // the baseline
    Unit advance = 0;     // distance from one character to the next (the pitch)
    Unit cap_height = 0;  // the capitals' height as printed (7/72 inch on 9 pins)
    bool bold = false;    // emphasised or double-strike
    bool italic = false;
    bool underline = false;
    bool double_height = false;  // printed twice as tall: cap_height holds it
    std::string cp437;           // the bytes as printed (code page 437)
};

// Pages arrive in order; every dots() and text() call falls between one
// begin_page() and its end_page() and lies within that page.
class PageSink {
  public:
    virtual ~PageSink() = default;
    virtual void begin_page(const PageGeometry& page) = 0;
    virtual void dots(const DotBand& band) = 0;
    virtual void text(const TextRun& run) = 0;
    virtual void end_page() = 0;
    // A named place in the document at the page begun last (a bookmark of
    // the PDF, titled in UTF-8); called between begin_page() and end_page().
    // Writers without such places pass it over.
    virtual void outline(const std::string& title) { (void)title; }
};

}  // namespace vexalo::render
