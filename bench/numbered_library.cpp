/*
 * Draws one framed picture per shape, then copies these in turn, numbers each copy from 1 and
 * passes it to the library writer and the optional callback. The result is that of the writer's
 * close at the end.
 */
#include "bench/numbered_library.h"

#include <vector>

#include "data/demo/drawing.h"

bool write_numbered_library(
    const std::string& dir, const std::string& base, WrittenFamilies kind, long count,
    const std::function<void(const std::string& name, const Bitmap& picture)>& each_picture) {
    std::vector<Bitmap> shapes;
    for (int s = 0; s < SHAPE_KINDS; ++s) {
        Bitmap b(88, 52);
        draw_frame(b);
        draw_shape(b, static_cast<Shape>(s), 4, 4, 44, 44);
        shapes.push_back(b);
    }
    LibraryWriter writer(dir, base, kind);
    for (long i = 0; i < count; ++i) {
        const int s = static_cast<int>(i % SHAPE_KINDS);
        Bitmap b = shapes[s];
        const long number = i + 1;
        // The number is drawn at double size while it fits the 34 dots right of the shape, and is
        // centred there: a width of 20 starts at 51 + 7 = 58.
        const int scale = number_width(number, 2) <= 34 ? 2 : 1;
        draw_number(b, number, 51 + (34 - number_width(number, scale)) / 2, 26 - 7 * scale / 2,
                    scale);
        const std::string name =
            std::string(shape_name(static_cast<Shape>(s))) + " " + std::to_string(number);
        writer.add(name, b);
        if (each_picture) each_picture(name, b);
    }
    return writer.close();
}
