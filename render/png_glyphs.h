// Printed characters for the PNG pages: each character of a style, drawn
// once by cairo into a small 1-bit image at the position its pixel phase
// gives, then kept as ink spans and copied wherever it is printed again. A
// catalogue prints the same few dozen characters thousands of times.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "render/page_sink.h"

namespace vexalo::render {

class GlyphCache {
  public:
    explicit GlyphCache(int dpi) : dpi_(dpi) {}

    // Hands each span of ink of the run to ink(y, x0, x1), in pixels.
    void draw(const TextRun& run, const std::function<void(int y, int x0, int x1)>& ink);

  private:
    static constexpr int kSteps = 4;  // pixel phases kept apart, each way
    struct Span {
        int dy, x0, x1;  // from the character's origin pixel
    };
    using Key = std::tuple<bool, bool, bool, Unit, Unit, std::uint8_t, int, int>;

    const std::vector<Span>& glyph(const TextRun& run, std::uint8_t byte, int qx, int qy);

    int dpi_;
    std::map<Key, std::vector<Span>> glyphs_;
};

}  // namespace vexalo::render
