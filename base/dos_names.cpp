#include "base/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/data_directories.h"

namespace {

enum class Kind { DIRECTORY, FILE };

bool is_sep(char c) {
    return c == '\\' || c == '/';
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    if (dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

bool has_kind(const std::string& path, Kind kind) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    return (kind == Kind::DIRECTORY) == S_ISDIR(st.st_mode);
}

// The names in a host directory, in name order; empty when it cannot be read.
std::vector<std::string> list_dir(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// One component in a host directory: the exact name if it exists with the
// wanted kind, else the first name in name order that differs only in case.
std::optional<std::string> find_component(const std::string& dir, std::string_view name,
                                          Kind kind) {
    std::string exact = join(dir, name);
    if (has_kind(exact, kind)) return exact;
    for (const std::string& entry : list_dir(dir)) {
        if (!same_name(entry, name)) continue;
        std::string path = join(dir, entry);
        if (has_kind(path, kind)) return path;
    }
    return std::nullopt;
}

std::string drive_root(char drive) {
    std::string var = "VEXALO_DRIVE_";
    var += upper(drive);
    const char* root = std::getenv(var.c_str());
    return (root && *root) ? std::string(root) : std::string("/");
}

// A DOS path split into the host directory it starts from and its components.
struct DosPath {
    std::string base;  // "" = the current directory
    std::vector<std::string> parts;
    bool names_directory = false;  // the text ends in "." or ".."
};

// "." stays where it is; ".." goes back one component, and at a drive's root
// (a text with a drive or a leading backslash) stays at the root, as on DOS:
// a text never reaches above the host directory that stands for its drive.
// Only a relative text may start with "..", from the current directory.
void add_component(DosPath& p, std::string_view part) {
    p.names_directory = part == "." || part == "..";
    if (part == ".") return;
    if (part == "..") {
        if (!p.parts.empty() && p.parts.back() != "..") {
            p.parts.pop_back();
            return;
        }
        if (!p.base.empty()) return;
    }
    p.parts.emplace_back(part);
}

DosPath split_dos_path(std::string_view text) {
    DosPath p;
    bool drive = text.size() >= 2 && text[1] == ':' &&
                 ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    if (drive) {
        p.base = drive_root(text[0]);
        text.remove_prefix(2);
    } else if (!text.empty() && is_sep(text[0])) {
        p.base = drive_root('C');
    }
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !is_sep(text[i])) continue;
        if (i > start) add_component(p, text.substr(start, i - start));
        start = i + 1;
    }
    return p;
}

std::optional<std::string> walk_dirs(const std::string& base, const std::vector<std::string>& parts,
                                     size_t count) {
    std::string path = base;
    for (size_t i = 0; i < count; ++i) {
        auto next = find_component(path, parts[i], Kind::DIRECTORY);
        if (!next) return std::nullopt;
        path = *next;
    }
    return path;
}

// Splits a DOS file path at its last separator (or after its drive).
void split_last(std::string_view path, std::string_view* dir, std::string_view* name) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (is_sep(path[i]) || (i == 1 && path[i] == ':')) cut = i + 1;
    *dir = path.substr(0, cut);
    *name = path.substr(cut);
}

bool dos_name_char(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

// A name or a pattern as the 11 characters of a DOS directory entry: the base
// padded to 8, the extension to 3; '*' fills the rest of its part with '?'.
std::string fcb_form(std::string_view name) {
    std::string out(11, ' ');
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    auto fill = [&out](std::string_view part, size_t at, size_t width) {
        for (size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                for (size_t j = i; j < width; ++j) out[at + j] = '?';
                return;
            }
            out[at + i] = upper(part[i]);
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return out;
}

bool fcb_match(const std::string& pattern, const std::string& name) {
    for (size_t i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool is_regular(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::optional<std::string> dos_resolve_dir(std::string_view dir_text) {
    DosPath p = split_dos_path(dir_text);
    auto path = walk_dirs(p.base, p.parts, p.parts.size());
    if (path && path->empty()) return std::string(".");
    return path;
}

std::optional<std::string> dos_resolve(std::string_view dos_path) {
    DosPath p = split_dos_path(dos_path);
    if (p.parts.empty() || p.names_directory || is_sep(dos_path.back())) return std::nullopt;
    auto dir = walk_dirs(p.base, p.parts, p.parts.size() - 1);
    if (!dir) return std::nullopt;
    return find_component(*dir, p.parts.back(), Kind::FILE);
}

std::optional<std::string> dos_create_path(std::string_view dos_path) {
    std::string_view dir_text, name;
    split_last(dos_path, &dir_text, &name);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    auto dir = dos_resolve_dir(dir_text);
    if (!dir) return std::nullopt;
    if (auto existing = find_component(*dir, name, Kind::FILE)) return existing;
    return join(*dir, upper(name));
}

bool fits_8_3(std::string_view name) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (std::string_view part : {base, ext})
        for (char c : part)
            if (!dos_name_char(upper(c))) return false;
    return true;
}

std::vector<std::string> dos_find_files(std::string_view pattern) {
    std::string_view dir_text, name_pattern;
    split_last(pattern, &dir_text, &name_pattern);
    std::vector<std::string> found;
    auto dir = dos_resolve_dir(dir_text);
    if (!dir || name_pattern.empty()) return found;
    std::string want = fcb_form(name_pattern);
    for (const std::string& entry : list_dir(*dir)) {
        if (entry[0] == '.' || !fits_8_3(entry)) continue;
        if (!fcb_match(want, fcb_form(entry)) || !is_regular(join(*dir, entry))) continue;
        found.push_back(upper(entry));
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool dos_file_exists(std::string_view dos_path) {
    auto path = dos_resolve(dos_path);
    return path && is_regular(*path);
}

std::optional<std::string> data_file_path(std::string_view dos_name) {
    if (dos_name.empty()) return std::nullopt;
    if (auto here = find_component("", dos_name, Kind::FILE)) return here;
    for (const std::string& dir : data_directories())
        if (auto there = find_component(dir, dos_name, Kind::FILE)) return there;
    return std::nullopt;
}
