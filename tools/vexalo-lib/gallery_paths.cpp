/*
 * Turns paths of the machine into the names, folders and slugs a site can use. ShownPaths swaps
 * the start of a path for the name of the operand it lies under; the other functions work on the
 * text of a path alone and never look at the disk.
 */
#include "tools/vexalo-lib/gallery_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// A lone "/" stays, while "/art//" becomes "/art"; shown() relies on this when it looks for the
// slash right after a root.
std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The name a path goes by: its last part, as the user's machine resolves
// "." and "..".
std::string name_of(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path full = fs::absolute(path, ec).lexically_normal();
    // In /home/art, "." normalizes to "/home/art/", which has no last part until the slash is
    // dropped; then it gives "art". The root folder still has none and becomes "collection".
    if (!full.has_filename()) full = full.parent_path();
    const std::string name = full.filename().string();
    return name.empty() || name == "/" ? "collection" : name;
}

}  // namespace

ShownPaths::ShownPaths(const std::vector<std::string>& operands) {
    for (const std::string& given : operands)
        roots_.push_back({without_trailing_slashes(given), name_of(given)});
    // The longest first, so that a path is shown from the nearest root.
    std::sort(roots_.begin(), roots_.end(),
              [](const root& a, const root& b) { return a.given.size() > b.given.size(); });
}

std::string ShownPaths::shown(const std::string& path) const {
    for (const root& r : roots_) {
        // With roots /art and /art/disc.iso, "/art/disc.iso/a" gives "disc.iso/a". "/artful/b"
        // does not match /art, as no slash follows it.
        if (path == r.given) return r.name;
        if (path.size() > r.given.size() && path.compare(0, r.given.size(), r.given) == 0 &&
            (path[r.given.size()] == '/' || r.given == "/"))
            return r.name + "/" + path.substr(r.given.size() + (r.given == "/" ? 0 : 1));
    }
    return std::filesystem::path(path).filename().string();
}

std::string shown_folder(const std::string& shown) {
    const size_t slash = shown.rfind('/');
    return slash == std::string::npos ? shown : shown.substr(0, slash);
}

std::string slug_of(const std::string& shown) {
    std::string slug;
    for (const unsigned char c : shown) {
        // A run of other characters becomes one '_': "Art/Disc 1.iso" gives "art_disc_1_iso".
        // Different paths can share a slug, as "a b" and "a/b" do.
        if (std::isalnum(c) || c == '-')
            slug += static_cast<char>(std::tolower(c));
        else if (slug.empty() || slug.back() != '_')
            slug += '_';
    }
    return slug.empty() ? "library" : slug;
}

const char* archive_kind(const std::string& path) {
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* disc : {"iso", "img", "bin", "nrg", "mdf", "udf"})
        if (ext == disc) return "disc image";
    return "archive";
}

std::string common_folder(const std::vector<std::string>& paths) {
    std::string common;
    bool first = true;
    for (const std::string& path : paths) {
        const size_t slash = path.rfind('/');
        std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        if (first) common = folder;
        first = false;
        // "/art/cats/" and "/art/cars/" agree up to "/art/ca", which is cut back to "/art/". The
        // flag first is needed because an empty common may be a real result that must stay empty.
        size_t same = 0;
        while (same < common.size() && same < folder.size() && common[same] == folder[same]) ++same;
        // Cut back to a whole folder.
        while (same > 0 && common[same - 1] != '/') --same;
        common.resize(same);
    }
    while (common.size() > 1 && common.back() == '/') common.pop_back();
    return common.empty() ? "." : common;
}
