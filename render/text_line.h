// Gathers the characters printed one by one into runs: a run goes on while
// each character lands where the last one ended, in the same style. Blanks
// at either end of a run are left out (they print nothing).
#pragma once

#include <cstdint>

#include "render/page_model.h"

namespace vexalo::render {

struct TextStyle {
    Unit advance = 0;
    Unit cap_height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool double_height = false;
    bool operator==(const TextStyle&) const = default;
};

class TextLine {
  public:
    explicit TextLine(PageModel& page) : page_(page) {}
    void put(std::uint8_t character, Unit x, Unit baseline, const TextStyle& style);
    // Hands the run in progress to the page.
    void flush();

  private:
    PageModel& page_;
    TextRun run_;
    TextStyle style_;
};

}  // namespace vexalo::render
