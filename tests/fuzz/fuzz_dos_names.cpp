// Arbitrary DOS path texts through the name resolution and the directory
// check. Every drive stands for a folder of a small tree made once: a text
// with a drive, or rooted, never resolves outside its drive's folder. A text
// check_directory accepts ends in a backslash (or is empty) and is accepted
// again unchanged.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/dos_names.h"
#include "config/config_rec.h"
#include "kit/headless.h"
#include "tests/support/scratch_dir.h"
#include "ui/directories.h"

namespace {

namespace fs = std::filesystem;

struct Tree {
    ScratchFolder folder{"vexalo-fuzz-dos"};
    fs::path here = folder.path() / "here";
    fs::path drive = folder.path() / "drive";
    Tree() {
        for (const fs::path& root : {here, drive}) {
            fs::create_directories(root / "Art" / "Clip");
            fs::create_directories(root / "PS");
            std::ofstream(root / "Art" / "animals.dat") << "x";
            std::ofstream(root / "PS" / "DOGS.NAM") << "x";
            std::ofstream(root / "top.txt") << "x";
        }
        std::ofstream(folder.path() / "outside.dat") << "x";
        for (char d = 'A'; d <= 'Z'; ++d)
            setenv((std::string("VEXALO_DRIVE_") + d).c_str(), drive.c_str(), 1);
    }
};

const Tree& tree() {
    static const Tree t;
    return t;
}

bool inside(const std::optional<std::string>& host, const fs::path& root) {
    if (!host) return true;
    const fs::path p = fs::absolute(*host).lexically_normal();
    const std::string r = root.lexically_normal().string();
    return p.string().compare(0, r.size(), r) == 0;
}

bool names_a_drive(const std::string& text) {
    return (text.size() >= 2 && text[1] == ':' &&
            std::isalpha(static_cast<unsigned char>(text[0]))) ||
           (!text.empty() && (text[0] == '\\' || text[0] == '/'));
}

// A relative text climbs from the tree's folder; more than one ".." would
// take it out of the scratch folder into the machine's own, whose big
// folders only slow the search down.
bool stays_in_the_tree(const std::string& text) {
    size_t climbs = 0;
    for (size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at + 1))
        ++climbs;
    return names_a_drive(text) || climbs <= 1;
}

void resolve(const std::string& text) {
    const auto file = dos_resolve(text);
    const auto dir = dos_resolve_dir(text);
    const auto created = dos_create_path(text);
    dos_find_files(text);
    dos_file_exists(text);
    fits_8_3(text);
    if (names_a_drive(text) &&
        !(inside(file, tree().drive) && inside(dir, tree().drive) && inside(created, tree().drive)))
        std::abort();
}

void check(const std::string& text) {
    static HeadlessKit kit;  // the messages' key waits end at once
    char field[DIR_MAX + 1];
    std::memset(field, ' ', DIR_MAX);
    field[DIR_MAX] = '\0';
    std::memcpy(field, text.data(), text.size() < DIR_MAX ? text.size() : DIR_MAX);
    const int result = check_directory(field);
    if (result < 0 || result > DIR_MAX) std::abort();
    if (result != 0) return;
    std::string accepted(field);
    accepted.erase(accepted.find_last_not_of(' ') + 1);
    if (!accepted.empty() && accepted.back() != '\\') std::abort();
    char again[DIR_MAX + 1];
    std::memcpy(again, field, sizeof again);
    if (check_directory(again) != 0 || std::memcmp(again, field, sizeof again) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 200) return 0;
    const InFolder in(tree().here);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') == std::string::npos && stays_in_the_tree(text)) resolve(text);
    check(text.substr(0, text.find('\0')));
    return 0;
}
