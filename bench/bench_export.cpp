// The export benchmark, as a user would time it: vexalo-lib exporting a
// generated Print Shop library of 100,000 pictures into a new folder, whole
// processes, alternating with `cp -r` copying the exported folder into a new
// one. Each run starts with its folder gone (removed untimed) and the page
// cache holding the same files. It prints the medians, the median of the
// per-pair ratios with their spread and the export's peak memory, then PASS
// or FAIL for the target: the export within 10 times `cp -r`.
// Usage: bench_export VEXALO-LIB WORK-DIRECTORY
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/numbered_library.h"
#include "bench/processes.h"
#include "bench/spread.h"

namespace {

constexpr int PAIRS = 7;
constexpr long PICTURES = 100000;
constexpr double MAX_RATIO = 10.0;

bool remove_folder(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    return !ec;
}

long files_in(const std::string& dir) {
    long n = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "bench_export: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_export VEXALO-LIB WORK-DIRECTORY\n");
        return 2;
    }
    const std::string tool = argv[1], dir = argv[2];
    mkdir(dir.c_str(), 0755);
    if (chdir(dir.c_str()) != 0) return fail("cannot enter " + dir);
    if (!write_numbered_library(".", "EXPORT", family_printshop, PICTURES) ||
        !rewrite_in_one_write("EXPORT.NAM") || !rewrite_in_one_write("EXPORT.DAT"))
        return fail("cannot write the library in " + dir);
    const std::vector<std::string> export_args = {tool, "export", "EXPORT", "-o", "exported"};
    const std::vector<std::string> copy_args = {"/bin/cp", "-r", "exported", "copied"};
    // A first export, untimed: the folder cp copies, and the files both read.
    remove_folder("exported");
    if (run_process(export_args, "/dev/null").status != 0) return fail("the export failed");
    const long files = files_in("exported");
    std::vector<double> export_s, copy_s, ratio;
    long peak_kb = 0;
    for (int pair = 0; pair < PAIRS; ++pair) {
        if (!remove_folder("exported2") || !remove_folder("copied")) return fail("cannot clean up");
        // Export and copy take turns going first.
        ProcessRun e, c;
        const std::vector<std::string> again = {tool, "export", "EXPORT", "-o", "exported2"};
        if (pair % 2 == 0) {
            e = run_process(again, "/dev/null");
            c = run_process(copy_args, "/dev/null");
        } else {
            c = run_process(copy_args, "/dev/null");
            e = run_process(again, "/dev/null");
        }
        if (e.status != 0 || c.status != 0) return fail("a run failed");
        if (files_in("exported2") != files) return fail("the export wrote another folder");
        export_s.push_back(e.seconds);
        copy_s.push_back(c.seconds);
        ratio.push_back(e.seconds / c.seconds);
        peak_kb = std::max(peak_kb, e.max_rss_kb);
    }
    remove_folder("exported2");
    remove_folder("copied");
    std::printf(
        "Export of %ld pictures (%ld files), %d alternating pairs with cp -r of the folder\n",
        PICTURES, files, PAIRS);
    const double median = print_pairs("vexalo-lib", export_s, "cp -r", copy_s, ratio, 1, " s");
    std::printf("  peak memory of the export: %.1f MiB\n", peak_kb / 1024.0);
    const bool ok = median <= MAX_RATIO;
    std::printf("%s: the export within %.0f times cp -r (median of the pairs %.2f)\n",
                ok ? "PASS" : "FAIL", MAX_RATIO, median);
    return ok ? 0 : 1;
}
