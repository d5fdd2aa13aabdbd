// Dot-matrix printers of the ESC/P family and its relatives: Epson 9-pin
// (FX), Epson 24-pin (LQ), IBM Proprinter, and the Okidata Microline in its
// Epson mode, which doubles every graphics data byte 3.
#pragma once

#include <memory>

#include "render/diagnostics.h"
#include "render/interpreter.h"
#include "render/page_model.h"

namespace vexalo::render {

enum class EscpFamily { nine_pin, twenty_four_pin, proprinter };

struct EscpDialect {
    EscpFamily family = EscpFamily::nine_pin;
    bool etx_doubling = false;  // graphics data byte 3 arrives as 3 3
};

std::unique_ptr<Interpreter> make_escp_interpreter(const EscpDialect& dialect, PageModel& page,
                                                   Diagnostics& diagnostics);

}  // namespace vexalo::render
