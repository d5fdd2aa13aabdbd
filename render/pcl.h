// HP PCL as laser and ink-jet printers read it: raster graphics (with the
// run-length, PackBits and delta-row compressions), cursor moves, page
// size and margins, and text in fixed-pitch fonts.
#pragma once

#include <memory>

#include "render/diagnostics.h"
#include "render/interpreter.h"
#include "render/page_model.h"

namespace vexalo::render {

std::unique_ptr<Interpreter> make_pcl_interpreter(PageModel& page, Diagnostics& diagnostics);

}  // namespace vexalo::render
