// draw_demo_pictures: draws the pictures of the demo libraries as image
// files, one folder a library, as a user has them before building a library
// with vexalo-lib build (build_demo_libraries.cmake does so). The folders use
// every kind of image build reads, and names from a names file as well as
// from the file names.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "data/demo/demo_libraries.h"
#include "image/image_file.h"

namespace {

// Dots in dark greys and the rest in light ones, so that building has to
// threshold them.
uint8_t grey(const Bitmap& b, int x, int y) {
    return b.get(x, y) ? static_cast<uint8_t>(20 + (x + 3 * y) % 60)
                       : static_cast<uint8_t>(190 + (3 * x + y) % 60);
}

std::string netpbm(const Bitmap& b, ImageKind kind) {
    const std::string size = std::to_string(b.width) + " " + std::to_string(b.height) + "\n";
    std::string out;
    if (kind == ImageKind::pbm_plain) {
        out = "P1\n# a demo picture\n" + size;
        for (int y = 0; y < b.height; ++y, out += '\n')
            for (int x = 0; x < b.width; ++x) out += b.get(x, y) ? "1 " : "0 ";
    } else if (kind == ImageKind::pbm_raw) {
        out = "P4\n" + size;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; x += 8) {
                int byte = 0;
                for (int k = 0; k < 8; ++k) byte |= b.get(x + k, y) ? 0x80 >> k : 0;
                out += static_cast<char>(byte);
            }
    } else {
        out = (kind == ImageKind::pgm ? "P5\n" : "P6\n") + size + "255\n";
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                const uint8_t g = grey(b, x, y);
                // Colour pictures: dark blue dots on pale yellow.
                const uint8_t blue_or_yellow[3] = {
                    static_cast<uint8_t>(b.get(x, y) ? g / 4 : g),
                    static_cast<uint8_t>(b.get(x, y) ? g / 3 : g),
                    static_cast<uint8_t>(b.get(x, y) ? g : g * 2 / 3)};
                if (kind == ImageKind::ppm)
                    out.append(reinterpret_cast<const char*>(blue_or_yellow), 3);
                else
                    out += static_cast<char>(g);
            }
    }
    return out;
}

const char* extension(ImageKind kind) {
    switch (kind) {
        case ImageKind::pbm_raw:
        case ImageKind::pbm_plain:
            return ".pbm";
        case ImageKind::pgm:
            return ".pgm";
        case ImageKind::ppm:
            return ".ppm";
        case ImageKind::png:
            return ".png";
    }
    return "";
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool write_picture(const std::string& path, const Bitmap& b, ImageKind kind) {
    std::string error;
    if (kind == ImageKind::png) return write_png(path, b, PngLayout{}, &error);
    return write_file(path, netpbm(b, kind));
}

// The pictures of one library in its folder, numbered so that they sort in
// their order: "07.pbm" with a names file, else "07-ARROW_UP_7.png".
bool draw_library(const std::string& dir, const DemoLibrary& lib) {
    const std::string folder = dir + "/" + lib.name;
    mkdir(folder.c_str(), 0777);
    std::string names;
    for (int i = 0; i < lib.count; ++i) {
        const DemoPicture picture = demo_picture(lib, i);
        std::string file = std::to_string(i + 1);
        if (file.size() < 2) file.insert(0, "0");
        if (!lib.names_file) {
            file += "-";
            for (const char c : picture.name) file += c == ' ' ? '_' : c;
        }
        if (!write_picture(folder + "/" + file + extension(lib.image), picture.dots, lib.image))
            return false;
        names += picture.name + "\n";
    }
    return !lib.names_file || write_file(folder + "/names.txt", names);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_demo_pictures FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    mkdir(dir.c_str(), 0777);
    for (const DemoLibrary& lib : demo_libraries())
        if (!draw_library(dir, lib)) {
            std::fprintf(stderr, "draw_demo_pictures: cannot write the pictures of %s in %s\n",
                         lib.name, dir.c_str());
            return 1;
        }
    return 0;
}
