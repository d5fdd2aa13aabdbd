// The catalogue benchmark, as a user would time it: vexalo-catalog printing
// generated libraries to /dev/null, whole processes, alternating with cat
// writing the same catalogue bytes to /dev/null and with the floor (reading
// the library, writing that many bytes). Every file read is written alike
// (one large write) and read once before the timing. It prints, per case,
// the medians, the median of the per-run ratios and their spread, the peak
// memory at 10,000 and 100,000 pictures and the instructions per picture
// counted by callgrind on the 10,000-picture library; then PASS or FAIL per
// target:
//   - at most 2,500 instructions per picture (Print Shop, PrintMaster);
//   - the median within 3 times cat (3.5 on the PCL raster definition);
//   - peak memory under 8 MB, and no more than 512 KB more at 100,000;
//   - through a pipe (standard output, a |command) within 2 times cat
//     through the same pipe.
// Usage: bench_catalog VEXALO-CATALOG BENCH-FLOOR VEXALO.CFP WORK-DIRECTORY
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/numbered_library.h"
#include "bench/pipe_bench.h"
#include "bench/processes.h"
#include "bench/spread.h"

namespace {

constexpr int TIMED_RUNS = 21;  // alternating runs of each side
constexpr int MEMORY_RUNS = 3;  // runs on the small library for its peak memory
constexpr long SMALL = 10000;   // pictures: counted with callgrind
constexpr long LARGE = 100000;  // pictures: timed
constexpr double MAX_INSTRUCTIONS = 2500;
constexpr long MEMORY_LIMIT_KB = 8 * 1024;
constexpr long MEMORY_GROWTH_KB = 512;

struct Library {
    WrittenFamilies kind;
    const char* names_ext;
    const char* pictures_ext;
    const char* small_base;
    const char* large_base;
};
const Library PRINT_SHOP = {family_printshop, ".NAM", ".DAT", "PS10K", "PS100K"};
const Library PRINT_MASTER = {family_printmaster, ".SDR", ".SHP", "PM10K", "PM100K"};

struct Case {
    const char* title;
    const char* family;
    const Library* library;
    const char* printer;  // nullptr: the built-in Epson definition
    double max_ratio;
    bool instruction_target;
};
const Case CASES[] = {
    {"Print Shop, Epson FX 80/100+", "printshop", &PRINT_SHOP, nullptr, 3.0, true},
    {"PrintMaster, Epson FX 80/100+", "printmaster", &PRINT_MASTER, nullptr, 3.0, true},
    {"Print Shop, HP LaserJet/DeskJet (PCL) raster", "printshop", &PRINT_SHOP,
     "HP LaserJet/DeskJet (PCL)", 3.5, false},
};

struct Paths {
    std::string tool, floor, cfp, dir;
};

// The numbered pictures, written again alike once made.
bool write_library(const Paths& paths, const Library& lib, const std::string& base, long count) {
    if (!write_numbered_library(paths.dir, base, lib.kind, count)) return false;
    const std::string path = paths.dir + "/" + base;
    return rewrite_in_one_write(path + lib.names_ext) &&
           rewrite_in_one_write(path + lib.pictures_ext);
}

struct Result {
    const Case* c = nullptr;
    long output_bytes = 0, library_bytes = 0;
    std::vector<double> catalog_s, cat_s, floor_s, to_cat, to_floor;
    long small_rss_kb = 0, large_rss_kb = 0;
    long long instructions = -1;
};

std::vector<std::string> catalog_args(const Paths& paths, const Case& c, const std::string& lib,
                                      const std::string& output) {
    std::vector<std::string> args = {paths.tool, "--family", c.family};
    if (c.printer) args.insert(args.end(), {"--printer", c.printer, "--cfp", paths.cfp});
    args.insert(args.end(), {lib, "--output", output});
    return args;
}

bool fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    return false;
}

bool measure(const Paths& paths, const Case& c, Result* r) {
    r->c = &c;
    const std::string small = paths.dir + "/" + c.library->small_base;
    const std::string large = paths.dir + "/" + c.library->large_base;
    const std::string names = large + c.library->names_ext;
    const std::string pictures = large + c.library->pictures_ext;
    r->library_bytes = file_size(names) + file_size(pictures);

    // The catalogue's bytes once into a file, for cat and the floor.
    const std::string copy = paths.dir + "/CATALOG.PRN";
    std::remove(copy.c_str());
    if (run_process(catalog_args(paths, c, large, copy), "/dev/null").status != 0)
        return fail("vexalo-catalog failed on " + large);
    r->output_bytes = file_size(copy);
    if (r->output_bytes <= 0 || !rewrite_in_one_write(copy)) return fail("no catalogue bytes");

    const std::vector<std::string> sides[3] = {
        catalog_args(paths, c, large, "/dev/null"),
        {"/bin/cat", copy},
        {paths.floor, std::to_string(r->output_bytes), names, pictures}};
    for (int i = 0; i < TIMED_RUNS; ++i) {
        ProcessRun run[3];
        // Each side goes first in turn.
        for (int k = 0; k < 3; ++k) {
            const int side = (i + k) % 3;
            run[side] = run_process(sides[side], "/dev/null");
            if (run[side].status != 0) return fail(sides[side][0] + " failed");
        }
        r->catalog_s.push_back(run[0].seconds);
        r->cat_s.push_back(run[1].seconds);
        r->floor_s.push_back(run[2].seconds);
        r->to_cat.push_back(run[0].seconds / run[1].seconds);
        r->to_floor.push_back(run[0].seconds / run[2].seconds);
        r->large_rss_kb = std::max(r->large_rss_kb, run[0].max_rss_kb);
    }
    for (int i = 0; i < MEMORY_RUNS; ++i) {
        const ProcessRun run = run_process(catalog_args(paths, c, small, "/dev/null"), "/dev/null");
        if (run.status != 0) return fail("vexalo-catalog failed on " + small);
        r->small_rss_kb = std::max(r->small_rss_kb, run.max_rss_kb);
    }
    r->instructions = count_instructions(catalog_args(paths, c, small, "/dev/null"),
                                         paths.dir + "/callgrind.log");
    std::remove(copy.c_str());
    return true;
}

const char* verdict(bool pass) {
    return pass ? "PASS" : "FAIL";
}

// Prints one case and its verdicts; true when every target is met.
bool report(const Result& r) {
    const Case& c = *r.c;
    std::printf("\n%s: %ld pictures, %.1f MB of library, %.1f MB of catalogue, %d runs each\n",
                c.title, LARGE, r.library_bytes / 1e6, r.output_bytes / 1e6, TIMED_RUNS);
    print_spread("vexalo-catalog", r.catalog_s, 1e3, " ms");
    print_spread("cat", r.cat_s, 1e3, " ms");
    print_spread("floor", r.floor_s, 1e3, " ms");
    print_spread("to cat", r.to_cat, 1, " x");
    print_spread("to floor", r.to_floor, 1, " x");
    const double per_picture = r.instructions / static_cast<double>(SMALL);
    if (r.instructions > 0)
        std::printf(
            "  instructions   %7.0f per picture (callgrind, %ld pictures, all of the run)\n",
            per_picture, SMALL);
    else
        std::printf("  instructions   not counted (valgrind missing or failed)\n");
    std::printf("  peak memory    %7.2f MB at %ld pictures, %.2f MB at %ld\n",
                r.small_rss_kb / 1024.0, SMALL, r.large_rss_kb / 1024.0, LARGE);

    const double ratio = spread_of(r.to_cat).median;
    const bool time_ok = ratio <= c.max_ratio;
    const bool count_ok =
        !c.instruction_target || (r.instructions > 0 && per_picture <= MAX_INSTRUCTIONS);
    const bool memory_ok = r.small_rss_kb < MEMORY_LIMIT_KB && r.large_rss_kb < MEMORY_LIMIT_KB;
    const bool flat_ok = r.large_rss_kb <= r.small_rss_kb + MEMORY_GROWTH_KB;
    std::printf("%s  median %.2f times cat (target: at most %.1f)\n", verdict(time_ok), ratio,
                c.max_ratio);
    if (c.instruction_target)
        std::printf("%s  %.0f instructions per picture (target: at most %.0f)\n", verdict(count_ok),
                    per_picture, MAX_INSTRUCTIONS);
    std::printf("%s  peak memory under %ld MB, %+ld KB from %ld to %ld pictures (at most %+ld)\n",
                verdict(memory_ok && flat_ok), MEMORY_LIMIT_KB / 1024,
                r.large_rss_kb - r.small_rss_kb, SMALL, LARGE, MEMORY_GROWTH_KB);
    return time_ok && count_ok && memory_ok && flat_ok;
}

std::string processor() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return "unknown processor";
}

const char* file_system(const std::string& dir) {
    struct statfs fs {};
    if (statfs(dir.c_str(), &fs) != 0) return "unknown";
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:
            return "ext4";
        case 0x01021994:
            return "tmpfs";
        case 0x58465342:
            return "xfs";
        case 0x9123683E:
            return "btrfs";
        case 0x794C7630:
            return "overlayfs";
        default:
            return "other";
    }
}

void print_machine(const std::string& dir) {
    struct utsname u {};
    uname(&u);
    std::printf("Machine: %s, %ld processors%s; Linux %s %s; files on %s\n", processor().c_str(),
                sysconf(_SC_NPROCESSORS_ONLN),
                __builtin_cpu_supports("avx2") ? ", AVX2" : ", no AVX2", u.release, u.machine,
                file_system(dir));
}

// The Print Shop catalogue through pipes, beside cat through the same pipe.
bool pipes(const Paths& paths) {
    const std::string large = paths.dir + "/" + PRINT_SHOP.large_base;
    const std::string copy = paths.dir + "/PIPED.PRN";
    std::remove(copy.c_str());
    const Case& epson = CASES[0];
    if (run_process(catalog_args(paths, epson, large, copy), "/dev/null").status != 0 ||
        !rewrite_in_one_write(copy))
        return fail("vexalo-catalog failed on " + large);
    const bool ok = bench_pipes(paths.tool, large, copy);
    std::remove(copy.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: bench_catalog VEXALO-CATALOG BENCH-FLOOR VEXALO.CFP WORK-DIRECTORY\n");
        return 2;
    }
    const Paths paths{argv[1], argv[2], argv[3], argv[4]};
    mkdir(paths.dir.c_str(), 0755);
    // No VEXALO.CFG of the caller's directory changes the printer.
    if (chdir(paths.dir.c_str()) != 0) return fail("cannot enter " + paths.dir), 1;
    print_machine(paths.dir);
    for (const Library* lib : {&PRINT_SHOP, &PRINT_MASTER})
        if (!write_library(paths, *lib, lib->small_base, SMALL) ||
            !write_library(paths, *lib, lib->large_base, LARGE))
            return fail("cannot write the libraries in " + paths.dir), 1;
    bool all_ok = true;
    for (const Case& c : CASES) {
        Result r;
        if (!measure(paths, c, &r)) return 1;
        all_ok = report(r) && all_ok;
    }
    all_ok = pipes(paths) && all_ok;
    return all_ok ? 0 : 1;
}
