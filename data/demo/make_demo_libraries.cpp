// make_demo_libraries: writes the sample libraries of the demo folder, one or
// more of every family, from drawn shapes and arrows that carry their
// picture's number. SHAPES holds more pictures than one page of the default
// 7 x 8 layout, so a new user sees a catalogue run over two pages.
#include <cstdio>
#include <string>

#include "data/demo/drawing.h"
#include "print/library_writer.h"

namespace {

std::string picture_name(Shape shape, long number) {
    return std::string(shape_name(shape)) + " " + std::to_string(number);
}

// A picture of any size: a frame, the shape in the left square, the number
// on the right.
Bitmap sized_picture(Shape shape, long number, int width, int height) {
    Bitmap b(width, height);
    draw_frame(b);
    const int side = height - 8;
    draw_shape(b, shape, 4, 4, side, side);
    const int room = width - side - 10;
    const int scale = number_width(number, 2) <= room && height >= 24 ? 2 : 1;
    const int x = side + 6 + (room - number_width(number, scale)) / 2;
    draw_number(b, number, x, (height - 7 * scale) / 2, scale);
    return b;
}

bool write_print_shop(const std::string& dir, const char* base, LibraryKind kind, int count,
                      int first_shape) {
    LibraryWriter writer(dir, base, kind);
    for (int i = 0; i < count; ++i) {
        const Shape shape = static_cast<Shape>((first_shape + i) % SHAPE_KINDS);
        writer.add(picture_name(shape, i + 1), numbered_picture(shape, i + 1));
    }
    return writer.close();
}

// PrintMaster and NewsMaster shapes come in their own sizes, each centred in
// its cell when printed.
bool write_shapes(const std::string& dir, const char* base, int count, int first_shape) {
    static const int sizes[][2] = {{88, 52}, {112, 60}, {64, 40}, {96, 48}, {48, 32}, {120, 64}};
    LibraryWriter writer(dir, base, LibraryKind::print_master);
    for (int i = 0; i < count; ++i) {
        const Shape shape = static_cast<Shape>((first_shape + i) % SHAPE_KINDS);
        const int* size = sizes[i % 6];
        writer.add(picture_name(shape, i + 1), sized_picture(shape, i + 1, size[0], size[1]));
    }
    return writer.close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_libraries DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = write_print_shop(dir, "SHAPES", LibraryKind::print_shop, 64, 0) &&
                    write_print_shop(dir, "ARROWS", LibraryKind::print_shop, 8, 8) &&
                    write_print_shop(dir, "FIGURES", LibraryKind::new_print_shop, 20, 3) &&
                    write_shapes(dir, "PMSHAPES", 18, 0) && write_shapes(dir, "NMSIGNS", 12, 6);
    if (!ok) {
        std::fprintf(stderr, "make_demo_libraries: cannot write the libraries in %s\n",
                     dir.c_str());
        return 1;
    }
    return 0;
}
