// write_demo_libraries: the demo libraries, one of every family, and BROKEN
// damaged for vexalo-lib check to find: a bell ending the third name, a
// partial last name record, a shapes file cut inside its eighth shape.
// --damage only damages a BROKEN that vexalo-lib build wrote.
// Links the library writer alone, so `make run` needs no library tool.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/demo/demo_libraries.h"

namespace {

bool read_file(const std::string& path, std::string* bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f) return false;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes->append(buf, n);
    const bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wbe");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Where shape `number` (from 1) starts: each is its header, rows and one byte.
size_t shape_offset(const std::string& shapes, int number) {
    size_t at = 0;
    for (int i = 1; i < number && at + 4 <= shapes.size(); ++i)
        at += 4 + size_t(uint8_t(shapes[at])) * uint8_t(shapes[at + 1]) + 1;
    return at;
}

bool damage(const std::string& base) {
    std::string names, shapes;
    if (!read_file(base + ".SDR", &names) || !read_file(base + ".SHP", &shapes) ||
        names.size() < 3 * 16) {
        std::fprintf(stderr, "write_demo_libraries: cannot read %s.SDR and .SHP\n", base.c_str());
        return false;
    }
    size_t end = 2 * 16;
    while (end < 3 * 16 - 1 && names[end]) ++end;
    names[end] = '\a';
    names += "STRAY";
    shapes.resize(std::min(shapes.size(), shape_offset(shapes, 8) + 300));
    if (!write_file(base + ".SDR", names) || !write_file(base + ".SHP", shapes)) {
        std::fprintf(stderr, "write_demo_libraries: cannot write %s\n", base.c_str());
        return false;
    }
    return true;
}

bool write_library(const std::string& dir, const DemoLibrary& library) {
    LibraryWriter writer(dir, library.name, library.family);
    for (int i = 0; i < library.count && writer.ok(); ++i) {
        const DemoPicture picture = demo_picture(library, i);
        writer.add(picture.name, picture.dots);
    }
    if (writer.close()) return true;
    std::fprintf(stderr, "write_demo_libraries: cannot write %s in %s\n", library.name,
                 dir.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--damage") return damage(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_demo_libraries FOLDER | --damage LIBRARY\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const DemoLibrary& library : demo_libraries())
        if (!write_library(dir, library)) return 1;
    return damage(dir + "/BROKEN") ? 0 : 1;
}
