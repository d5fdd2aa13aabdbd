// draw_demo_pictures: draws the pictures of the demo libraries as image
// files, one folder a library, for vexalo-lib build to make the libraries
// from (build_demo_libraries.cmake); with --damage, damages the built
// library BROKEN (PrintMaster) the ways libraries are found damaged, so that
// vexalo-lib check has something to say: a bell at the end of the third
// name, a names file that ends in a partial record, and a shapes file cut
// inside its eighth shape. Every picture is a shape that carries
// its number; the folders use every kind of image build reads, and names
// from a names file as well as from the file names. SHAPES holds more
// pictures than one page of the default 7 x 8 layout, so a new user sees a
// catalogue run over two pages; BROKEN is damaged afterwards on purpose.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/demo/drawing.h"
#include "image/image_file.h"

namespace {

enum class Kind { pbm_raw, pbm_plain, pgm, ppm, png };

struct DemoLibrary {
    const char* folder;
    Kind kind;
    int count, first_shape;
    bool sized;       // PrintMaster and NewsMaster shapes of several sizes
    bool names_file;  // else the names are in the file names
};

const DemoLibrary LIBRARIES[] = {
    {"SHAPES", Kind::pbm_raw, 64, 0, false, true}, {"ARROWS", Kind::pbm_plain, 8, 8, false, false},
    {"FIGURES", Kind::pgm, 20, 3, false, true},    {"PMSHAPES", Kind::png, 18, 0, true, false},
    {"NMSIGNS", Kind::ppm, 12, 6, true, true},     {"BROKEN", Kind::png, 10, 2, true, false},
};

std::string picture_name(Shape shape, long number) {
    return std::string(shape_name(shape)) + " " + std::to_string(number);
}

// Dots in dark greys and the rest in light ones, so that building has to
// threshold them.
uint8_t grey(const Bitmap& b, int x, int y) {
    return b.get(x, y) ? static_cast<uint8_t>(20 + (x + 3 * y) % 60)
                       : static_cast<uint8_t>(190 + (3 * x + y) % 60);
}

std::string netpbm(const Bitmap& b, Kind kind) {
    const std::string size = std::to_string(b.width) + " " + std::to_string(b.height) + "\n";
    std::string out;
    if (kind == Kind::pbm_plain) {
        out = "P1\n# a demo picture\n" + size;
        for (int y = 0; y < b.height; ++y, out += '\n')
            for (int x = 0; x < b.width; ++x) out += b.get(x, y) ? "1 " : "0 ";
    } else if (kind == Kind::pbm_raw) {
        out = "P4\n" + size;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; x += 8) {
                int byte = 0;
                for (int k = 0; k < 8; ++k) byte |= b.get(x + k, y) ? 0x80 >> k : 0;
                out += static_cast<char>(byte);
            }
    } else {
        out = (kind == Kind::pgm ? "P5\n" : "P6\n") + size + "255\n";
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint8_t g = grey(b, x, y);
                // Colour pictures: dark blue dots on pale yellow.
                const uint8_t blue_or_yellow[3] = {
                    static_cast<uint8_t>(b.get(x, y) ? g / 4 : g),
                    static_cast<uint8_t>(b.get(x, y) ? g / 3 : g),
                    static_cast<uint8_t>(b.get(x, y) ? g : g * 2 / 3)};
                if (kind == Kind::ppm)
                    out.append(reinterpret_cast<const char*>(blue_or_yellow), 3);
                else
                    out += static_cast<char>(g);
            }
    }
    return out;
}

const char* extension(Kind kind) {
    switch (kind) {
        case Kind::pbm_raw:
        case Kind::pbm_plain:
            return ".pbm";
        case Kind::pgm:
            return ".pgm";
        case Kind::ppm:
            return ".ppm";
        case Kind::png:
            return ".png";
    }
    return "";
}

bool read_file(const std::string& path, std::string* bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes->append(buf, n);
    return std::fclose(f) == 0;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool write_picture(const std::string& path, const Bitmap& b, Kind kind) {
    std::string error;
    if (kind == Kind::png) return write_png(path, b, PngLayout{}, &error);
    return write_file(path, netpbm(b, kind));
}

// The pictures of one library in its folder, numbered so that they sort in
// their order: "07.pbm" with a names file, else "07-ARROW_UP_7.png".
bool draw_library(const std::string& dir, const DemoLibrary& lib) {
    static const int sizes[][2] = {{88, 52}, {112, 60}, {64, 40}, {96, 48}, {48, 32}, {120, 64}};
    const std::string folder = dir + "/" + lib.folder;
    mkdir(folder.c_str(), 0777);
    std::string names;
    for (int i = 0; i < lib.count; ++i) {
        const Shape shape = static_cast<Shape>((lib.first_shape + i) % SHAPE_KINDS);
        const int* size = sizes[i % 6];
        const Bitmap b = lib.sized ? sized_picture(shape, i + 1, size[0], size[1])
                                   : numbered_picture(shape, i + 1);
        const std::string name = picture_name(shape, i + 1);
        std::string file = std::to_string(i + 1);
        if (file.size() < 2) file.insert(0, "0");
        if (!lib.names_file) {
            file += "-";
            for (const char c : name) file += c == ' ' ? '_' : c;
        }
        if (!write_picture(folder + "/" + file + extension(lib.kind), b, lib.kind)) return false;
        names += name + "\n";
    }
    return !lib.names_file || write_file(folder + "/names.txt", names);
}

// Where shape `number` (from 1) starts: each is its header, rows and one byte.
size_t shape_offset(const std::string& shapes, int number) {
    size_t at = 0;
    for (int i = 1; i < number && at + 4 <= shapes.size(); ++i)
        at += 4 + size_t(uint8_t(shapes[at])) * uint8_t(shapes[at + 1]) + 1;
    return at;
}

int damage(const std::string& base) {
    std::string names, shapes;
    if (!read_file(base + ".SDR", &names) || !read_file(base + ".SHP", &shapes) ||
        names.size() < 3 * 16) {
        std::fprintf(stderr, "draw_demo_pictures: cannot read %s.SDR and .SHP\n", base.c_str());
        return 1;
    }
    size_t end = 2 * 16;
    while (end < 3 * 16 - 1 && names[end]) ++end;
    names[end] = '\a';
    names += "STRAY";
    shapes.resize(std::min(shapes.size(), shape_offset(shapes, 8) + 300));
    if (!write_file(base + ".SDR", names) || !write_file(base + ".SHP", shapes)) {
        std::fprintf(stderr, "draw_demo_pictures: cannot write %s\n", base.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--damage") return damage(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_demo_pictures FOLDER | --damage LIBRARY\n");
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0777);
    for (const DemoLibrary& lib : LIBRARIES)
        if (!draw_library(dir, lib)) {
            std::fprintf(stderr, "draw_demo_pictures: cannot write the pictures of %s in %s\n",
                         lib.folder, dir.c_str());
            return 1;
        }
    return 0;
}
