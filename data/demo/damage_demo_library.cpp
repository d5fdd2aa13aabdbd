// damage_demo_library: damages the demo library BROKEN (PrintMaster) the
// ways libraries are found damaged, so that vexalo-lib check has something
// to say: a bell at the end of the third name, a names file that ends in a
// partial record, and a shapes file cut inside its eighth shape.
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool read_file(const std::string& path, std::vector<unsigned char>* bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes->insert(bytes->end(), buf, buf + n);
    return std::fclose(f) == 0;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// Where shape `number` (from 1) starts: each is its header, rows and one byte.
size_t shape_offset(const std::vector<unsigned char>& shapes, int number) {
    size_t at = 0;
    for (int i = 1; i < number && at + 4 <= shapes.size(); ++i)
        at += 4 + size_t(shapes[at]) * shapes[at + 1] + 1;
    return at;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: damage_demo_library LIBRARY\n");
        return 2;
    }
    const std::string base = argv[1];
    std::vector<unsigned char> names, shapes;
    if (!read_file(base + ".SDR", &names) || !read_file(base + ".SHP", &shapes) ||
        names.size() < 3 * 16) {
        std::fprintf(stderr, "damage_demo_library: cannot read %s.SDR and .SHP\n", base.c_str());
        return 1;
    }
    size_t end = 2 * 16;
    while (end < 3 * 16 - 1 && names[end]) ++end;
    names[end] = 0x07;
    names.insert(names.end(), {'S', 'T', 'R', 'A', 'Y'});
    const size_t eighth = shape_offset(shapes, 8);
    shapes.resize(std::min(shapes.size(), eighth + 300));
    if (!write_file(base + ".SDR", names) || !write_file(base + ".SHP", shapes)) {
        std::fprintf(stderr, "damage_demo_library: cannot write %s\n", base.c_str());
        return 1;
    }
    return 0;
}
