// How many bytes follow each command letter after ESC on the printers of
// the ESC/P family, so that every command, printed or not, takes exactly
// its own bytes.
#pragma once

#include <cstdint>

#include "render/escp.h"

namespace vexalo::render {

// Fixed parameter bytes (after which some commands announce data of their
// own), a list of stops ending in NUL, or no command the printer knows.
enum class After { fixed, tab_list, unknown };

struct CommandShape {
    After after = After::unknown;
    int params = 0;
};

CommandShape escp_command_shape(std::uint8_t letter, EscpFamily family);

}  // namespace vexalo::render
