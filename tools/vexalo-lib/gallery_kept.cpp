#include "tools/vexalo-lib/gallery_kept.h"

#include <cstring>
#include <fstream>
#include <functional>

#include "tools/vexalo-lib/gallery_site.h"

namespace {

// Far more than the line of the largest library the gallery writes.
constexpr size_t LONGEST_LINE = size_t{64} << 20;

// Hands each line of the file (without its newline) to each; a line longer
// than LONGEST_LINE is passed over, so memory stays bounded whatever the
// file holds.
void each_line(const std::string& path, const std::function<void(const std::string&)>& each) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool too_long = false;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const size_t got = static_cast<size_t>(in.gcount());
        for (size_t at = 0; at < got;) {
            const char* end = static_cast<const char*>(std::memchr(chunk + at, '\n', got - at));
            const size_t stop = end ? static_cast<size_t>(end - chunk) : got;
            too_long = too_long || line.size() + (stop - at) > LONGEST_LINE;
            if (!too_long) line.append(chunk + at, stop - at);
            if (!end) break;
            if (!too_long) each(line);
            line.clear();
            too_long = false;
            at = stop + 1;
        }
    }
    if (!too_long && !line.empty()) each(line);
}

}  // namespace

kept_parts read_kept_parts(const std::string& folder, const std::set<std::string>& slugs) {
    kept_parts kept;
    each_line(folder + "/search.js", [&](const std::string& line) {
        std::string part;
        const std::string slug = search_part_slug(line, &part);
        if (slugs.count(slug)) kept.searched[slug] = std::move(part);
    });
    each_line(folder + "/index.html", [&](const std::string& line) {
        const std::string slug = strip_slug(line);
        if (slugs.count(slug)) kept.strips[slug] = line + "\n";
    });
    return kept;
}
