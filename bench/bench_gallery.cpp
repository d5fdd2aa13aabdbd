// The gallery benchmark, as a user would time it:
//   - vexalo-lib gallery of 1,000 Print Shop libraries of 100 pictures into
//     a new folder, one process, alternating with vexalo-lib export of each
//     of the same libraries into a folder of its own (1,000 processes, one
//     after another, as a script runs them); at most 2 times the exports,
//     median of the per-pair ratios;
//   - the whole site at most 1.5 times the size of the exported PNGs, in
//     apparent bytes (what a host serves), each part of the site and the
//     disk it takes (du) printed beside;
//   - in headless Chromium (bench/gallery_speed.py), the collection page's
//     first paint within 1 s and a search answering within 100 ms of the
//     last key, medians of several loads and searches.
// Usage: bench_gallery VEXALO-LIB SPEED-SCRIPT WORK-DIRECTORY
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/numbered_library.h"
#include "bench/processes.h"
#include "bench/spread.h"

namespace {

namespace fs = std::filesystem;

constexpr int PAIRS = 3;
constexpr int LIBRARIES = 1000, PICTURES = 100;
constexpr double MAX_TIME_RATIO = 2.0, MAX_SIZE_RATIO = 1.5;
constexpr double MAX_PAINT_MS = 1000, MAX_SEARCH_MS = 100;

bool fail(const std::string& what) {
    std::fprintf(stderr, "bench_gallery: %s\n", what.c_str());
    return false;
}

std::string library_name(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "LIB%04d", n);
    return name;
}

bool prepare_collection() {
    if (fs::exists("collection/" + library_name(LIBRARIES - 1) + ".DAT")) return true;
    fs::create_directories("collection");
    for (int n = 0; n < LIBRARIES; ++n)
        if (!write_numbered_library("collection", library_name(n), family_printshop, PICTURES))
            return fail("cannot write the libraries");
    return true;
}

// The files below a folder as a user sums them: apparent bytes (what a web
// host serves and the target is judged by) and the disk they take (du),
// shown for information.
struct Usage {
    long long bytes = 0, disk = 0;
    void add(const struct stat& st) {
        bytes += st.st_size;
        disk += static_cast<long long>(st.st_blocks) * 512;
    }
};

bool ends_with(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The regular files below path whose names end in suffix.
Usage usage_below(const std::string& path, const std::string& suffix = "") {
    Usage total;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(path)) {
        struct stat st {};
        if (e.is_regular_file() && ends_with(e.path().filename().string(), suffix) &&
            lstat(e.path().c_str(), &st) == 0)
            total.add(st);
    }
    return total;
}

void print_usage(const char* what, const Usage& u) {
    std::printf("  %-22s %8.2f MiB   on disk (du) %8.2f MiB\n", what, u.bytes / 1048576.0,
                u.disk / 1048576.0);
}

double run_gallery(const std::string& tool) {
    fs::remove_all("site");
    const ProcessRun r =
        run_process({tool, "gallery", "--output", "site", "collection"}, "/dev/null");
    return r.status == 0 ? r.seconds : -1;
}

double run_exports(const std::string& tool) {
    fs::remove_all("exports");
    double seconds = 0;
    for (int n = 0; n < LIBRARIES; ++n) {
        const std::string name = library_name(n);
        const ProcessRun r = run_process(
            {tool, "export", "collection/" + name, "--output", "exports/" + name}, "/dev/null");
        if (r.status != 0) return -1;
        seconds += r.seconds;
    }
    return seconds;
}

bool time_against_export(const std::string& tool) {
    std::vector<double> gallery_s, export_s, ratio;
    for (int pair = 0; pair < PAIRS; ++pair) {
        double g, e;
        if (pair % 2 == 0) {
            g = run_gallery(tool);
            e = run_exports(tool);
        } else {
            e = run_exports(tool);
            g = run_gallery(tool);
        }
        if (g < 0 || e < 0) return fail("a run failed");
        gallery_s.push_back(g);
        export_s.push_back(e);
        ratio.push_back(g / e);
    }
    std::printf(
        "Gallery of %d libraries of %d pictures, %d alternating pairs with export of each\n",
        LIBRARIES, PICTURES, PAIRS);
    const double median =
        print_pairs("gallery", gallery_s, "export, each", export_s, ratio, 1, " s");
    std::printf("%s: the gallery within %.0f times export (median of the pairs %.2f)\n",
                median <= MAX_TIME_RATIO ? "PASS" : "FAIL", MAX_TIME_RATIO, median);
    return median <= MAX_TIME_RATIO;
}

bool compare_sizes() {
    const Usage site = usage_below("site"), pictures = usage_below("exports", ".png");
    std::printf("Size of the site beside the exported PNGs\n");
    print_usage("site", site);
    const std::pair<const char*, const char*> parts[] = {{"  its PNGs", ".png"},
                                                         {"  its PDFs", ".pdf"},
                                                         {"  its pages", ".html"},
                                                         {"  its search data", "search.js"}};
    Usage rest = site;
    for (const auto& [what, suffix] : parts) {
        const Usage part = usage_below("site", suffix);
        print_usage(what, part);
        rest.bytes -= part.bytes;
        rest.disk -= part.disk;
    }
    print_usage("  the rest", rest);
    print_usage("exported PNGs", pictures);
    const double ratio = static_cast<double>(site.bytes) / static_cast<double>(pictures.bytes);
    const double on_disk = static_cast<double>(site.disk) / static_cast<double>(pictures.disk);
    std::printf("  ratio %.2fx in bytes (on disk %.2fx)\n", ratio, on_disk);
    std::printf("%s: the site at most %.1f times the exported PNGs, in bytes\n",
                ratio <= MAX_SIZE_RATIO ? "PASS" : "FAIL", MAX_SIZE_RATIO);
    return ratio <= MAX_SIZE_RATIO;
}

// The browser's figures: lines "first_paint MEDIAN LOW HIGH" and
// "search MEDIAN LOW HIGH", in milliseconds.
bool in_the_browser(const std::string& script) {
    const ProcessRun r =
        run_process({"/usr/bin/python3", script, "site/index.html"}, "speed.txt", "speed.err");
    if (r.status == 77) {
        std::printf("SKIPPED: the browser's figures need chromium and python3-selenium\n");
        return true;
    }
    std::ifstream in("speed.txt");
    std::string what;
    double median = 0, low = 0, high = 0;
    bool ok = r.status == 0, any = false;
    while (in >> what >> median >> low >> high) {
        any = true;
        const double limit = what == "first_paint" ? MAX_PAINT_MS : MAX_SEARCH_MS;
        std::printf("  %-15s median %7.1f ms   all %.1f to %.1f ms\n", what.c_str(), median, low,
                    high);
        std::printf("%s: %s within %.0f ms\n", median <= limit ? "PASS" : "FAIL", what.c_str(),
                    limit);
        ok = ok && median <= limit;
    }
    if (any) return ok;
    // What the browser's script said, for a run that gave nothing.
    std::ifstream err("speed.err");
    for (std::string line; std::getline(err, line);) std::printf("  | %s\n", line.c_str());
    return fail("the browser gave no figures (exit " + std::to_string(r.status) + ")");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_gallery VEXALO-LIB SPEED-SCRIPT WORK-DIRECTORY\n");
        return 2;
    }
    const std::string tool = argv[1], script = argv[2], dir = argv[3];
    mkdir(dir.c_str(), 0755);
    if (chdir(dir.c_str()) != 0 || !prepare_collection()) return 1;
    const bool timed = time_against_export(tool);
    if (!fs::exists("site") || !fs::exists("exports")) return 1;
    const bool sized = compare_sizes();
    const bool browsed = in_the_browser(script);
    return timed && sized && browsed ? 0 : 1;
}
