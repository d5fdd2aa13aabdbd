// The dots of a grid as pixels at a resolution. Each dot fills its cell
// (dx wide, dy tall: the pin's dot as the printer lays it beside its
// neighbours), and a pixel is inked when its centre lies within a dot, the
// rule by which a PDF reader fills the page's stencil images. The cells of
// neighbouring dots and passes share their edges, so filled areas stay
// filled at every resolution.
#pragma once

#include <functional>

#include "render/dot_grids.h"

namespace vexalo::render {

// Hands each span of inked pixels x0..x1 of row y to ink, for the rows
// top to top + rows - 1; neighbouring dots come as one span.
void rasterise_grid(const DotGrid& grid, int dpi, int top, int rows,
                    const std::function<void(int y, int x0, int x1)>& ink);

}  // namespace vexalo::render
