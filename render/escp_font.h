// The character settings of a column printer: pitch, width, emphasis and
// the rest, as the ESC/P family's commands and control codes set them.
#pragma once

#include <cstdint>

#include "render/escp.h"
#include "render/text_line.h"

namespace vexalo::render {

struct EscpFont {
    bool elite = false, fifteen = false, condensed = false;
    bool expanded = false;       // ESC W 1, until ESC W 0
    bool expanded_line = false;  // SO, until the line ends
    bool bold = false, double_strike = false, italic = false, underline = false;
    bool double_height = false;

    // The distance from one character to the next.
    Unit pitch(EscpFamily family) const;
    // The capitals' height: the top 7 of a 9-pin head's pins at 1/72
    // inch, 18 of a 24-pin head's at 1/180; twice that double height.
    Unit cap_height(EscpFamily family) const;
    TextStyle style(EscpFamily family) const;
};

// Applies ESC letter (with n, its first parameter byte) when it sets only
// the characters; false when it is no such command on this printer.
bool apply_font_command(EscpFont& font, std::uint8_t letter, std::uint8_t n, EscpFamily family);
// The same for the control codes SO, SI, DC2 and DC4.
bool apply_font_control(EscpFont& font, std::uint8_t byte, EscpFamily family);

}  // namespace vexalo::render
