#include "data/demo/demo_libraries.h"

#include "data/demo/drawing.h"

namespace {

// SHAPES holds more pictures than one page of the default 7 x 8 layout, so
// that a new user sees a catalogue run over two pages; BROKEN is damaged
// after it is written, for vexalo-lib check to show what it finds.
const DemoLibrary LIBRARIES[] = {
    {"SHAPES", family_printshop, ImageKind::pbm_raw, 64, 0, false, true},
    {"ARROWS", family_printshop, ImageKind::pbm_plain, 8, 8, false, false},
    {"FIGURES", new_print_shop_styles, ImageKind::pgm, 20, 3, false, true},
    {"PMSHAPES", family_printmaster, ImageKind::png, 18, 0, true, false},
    {"NMSIGNS", family_printmaster, ImageKind::ppm, 12, 6, true, true},
    {"BROKEN", family_printmaster, ImageKind::png, 10, 2, true, false},
};

// The sizes the shapes of a sized library take in turn.
const int SIZES[][2] = {{88, 52}, {112, 60}, {64, 40}, {96, 48}, {48, 32}, {120, 64}};

}  // namespace

std::span<const DemoLibrary> demo_libraries() {
    return LIBRARIES;
}

DemoPicture demo_picture(const DemoLibrary& library, int index) {
    const Shape shape = static_cast<Shape>((library.first_shape + index) % SHAPE_KINDS);
    const int* size = SIZES[index % 6];
    const long number = index + 1;
    return {std::string(shape_name(shape)) + " " + std::to_string(number),
            library.sized ? sized_picture(shape, number, size[0], size[1])
                          : numbered_picture(shape, number)};
}
