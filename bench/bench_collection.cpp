// The collection benchmark, as a user would time it:
//   - vexalo-lib scan of 1,000 Print Shop libraries (100 pictures each)
//     packed five to a ZIP, 200 ZIPs inside an ISO 9660 image, alternating
//     with bsdtar reading every member of the same 200 ZIPs (one process,
//     the members written to /dev/null as a tar); at most 1.5 times its
//     time, median of the per-pair ratios, and the scan's peak memory at
//     most 64 MiB;
//   - vexalo-lib find of a word in an index of 1,000,000 pictures, the first
//     100 results: under 50 ms (median of whole processes), and the index at
//     most 200 bytes a picture.
// Usage: bench_collection VEXALO-LIB WORK-DIRECTORY
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/numbered_library.h"
#include "bench/processes.h"
#include "bench/spread.h"
#include "library/library_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int PAIRS = 7;
// 200 x 5 = 1,000 libraries, 100,000 pictures in all. A collection already in the work directory
// is used again, so a change here needs an empty one.
constexpr int ZIPS = 200, LIBRARIES_PER_ZIP = 5, PICTURES = 100;
constexpr double MAX_SCAN_RATIO = 1.5;
constexpr long MEMORY_LIMIT_KB = 64 * 1024;
constexpr int FIND_RUNS = 15;
constexpr long INDEX_LIBRARIES = 100, INDEX_PICTURES = 10000;  // 1,000,000 pictures
constexpr double FIND_LIMIT_S = 0.050;
constexpr double MAX_BYTES_PER_PICTURE = 200;

// Returns false so that a caller can report and give up in one statement.
bool fail(const std::string& what) {
    std::fprintf(stderr, "bench_collection: %s\n", what.c_str());
    return false;
}

// The parentheses make the redirections cover the whole command, also both halves of a "cd ... &&
// zip ...". True only when the shell ends with status 0.
bool sh(const std::string& command) {
    return std::system(("(" + command + ") </dev/null >/dev/null 2>&1").c_str()) == 0;
}

// Three digits with leading zeros, so 7 gives "Z007.ZIP". The preparation and both timed sides
// take the names from here and so agree on them.
std::string zip_name(int z) {
    char name[16];
    std::snprintf(name, sizeof name, "Z%03d.ZIP", z);
    return name;
}

// The ISO and, beside it, the same ZIPs for bsdtar.
bool prepare_collection(const std::string& dir) {
    // The ISO is made last, after all the ZIPs, so its presence stands for theirs too.
    if (fs::exists(dir + "/SHARE.ISO")) return true;
    fs::create_directories(dir + "/iso/CLIPART");
    for (int z = 0; z < ZIPS; ++z) {
        const std::string src = dir + "/src";
        // Emptied for every ZIP, or each one would also pack the libraries of those before it.
        fs::remove_all(src);
        fs::create_directories(src);
        // Numbered through the whole collection, so no two ZIPs share a library name: ZIP 3 holds
        // L15 to L19.
        for (int l = 0; l < LIBRARIES_PER_ZIP; ++l)
            if (!write_numbered_library(src, "L" + std::to_string(z * LIBRARIES_PER_ZIP + l),
                                        family_printshop, PICTURES))
                return fail("cannot write the libraries in " + src);
        if (!sh("cd " + src + " && zip -q -r " + dir + "/iso/CLIPART/" + zip_name(z) + " ."))
            return fail("zip failed");
    }
    // Only the unpacked libraries go; the iso folder stays, as bsdtar reads its ZIPs from there.
    fs::remove_all(dir + "/src");
    if (!sh("xorriso -as mkisofs -quiet -o " + dir + "/SHARE.ISO " + dir + "/iso"))
        return fail("xorriso failed");
    return true;
}

// 1,000,000 tiny shapes with names of a few words, straight from records.
bool prepare_index(const std::string& lib, const std::string& dir) {
    const std::string index = dir + "/big.sqlite";
    if (fs::exists(index)) return true;
    const std::string src = dir + "/big";
    fs::create_directories(src);
    const char* const words[] = {"CIRCLE", "SQUARE", "STAR", "MOON", "TREE",
                                 "HOUSE",  "CAT",    "DOG",  "BIRD", "FISH"};
    for (long l = 0; l < INDEX_LIBRARIES; ++l) {
        std::ofstream names(src + "/B" + std::to_string(l) + ".SDR", std::ios::binary);
        std::ofstream shapes(src + "/B" + std::to_string(l) + ".SHP", std::ios::binary);
        for (long i = 0; i < INDEX_PICTURES; ++i) {
            // The word repeats every ten pictures and the number sets the names apart: picture 20
            // is "CIRCLE 20". So 100,000 of the million names hold CIRCLE, far more than the 100
            // results the search asks for.
            const std::vector<uint8_t> name =
                encode_name(std::string(words[i % 10]) + " " + std::to_string(i));
            Bitmap b(8, 2);
            // One dot in each row, placed by the picture and by the library: picture 13 of library
            // 9 has them at 5 and 1. That makes 64 different shapes.
            b.set(static_cast<int>(i % 8), 0), b.set(static_cast<int>(l % 8), 1);
            const std::vector<uint8_t> shape = encode_shape(b);
            // A name record takes exactly 16 bytes in the file, so encode_name must return at
            // least that many.
            names.write(reinterpret_cast<const char*>(name.data()), 16);
            shapes.write(reinterpret_cast<const char*>(shape.data()),
                         static_cast<std::streamsize>(shape.size()));
        }
    }
    const ProcessRun run = run_process({lib, "scan", "--index", index, src}, "/dev/null");
    std::printf("  index of %ld pictures made in %.1f s, peak memory %ld KiB\n",
                INDEX_LIBRARIES * INDEX_PICTURES, run.seconds, run.max_rss_kb);
    // Removed before the status is looked at, so a failed scan does not leave the source files
    // behind either.
    fs::remove_all(src);
    return run.status == 0 || fail("the index scan failed");
}

bool scan_benchmark(const std::string& lib, const std::string& dir) {
    // With "@" before its name, an archive is read member by member and its members are copied to
    // the output; without it the ZIP would be stored whole, as a single file, and nothing
    // unpacked.
    std::vector<std::string> rival = {"/usr/bin/bsdtar", "-cf", "/dev/null", "--format", "ustar"};
    for (int z = 0; z < ZIPS; ++z) rival.push_back("@" + dir + "/iso/CLIPART/" + zip_name(z));
    const std::vector<std::string> scan = {lib, "scan", dir + "/SHARE.ISO"};
    // The inputs of both sides get the same rewrite before the timing, so that neither gains from
    // the way zip or xorriso wrote its files.
    rewrite_in_one_write(dir + "/SHARE.ISO");
    for (int z = 0; z < ZIPS; ++z) rewrite_in_one_write(dir + "/iso/CLIPART/" + zip_name(z));
    std::vector<double> ours, theirs, ratio;
    long rss_kb = 0;
    for (int pair = 0; pair < PAIRS; ++pair) {
        ProcessRun a, b;
        // The side that goes first changes with each pair, so a drift of the machine or a warmer
        // cache does not always favour the same one.
        if (pair % 2 == 0) {
            a = run_process(scan, "/dev/null"), b = run_process(rival, "/dev/null");
        } else {
            b = run_process(rival, "/dev/null"), a = run_process(scan, "/dev/null");
        }
        if (a.status != 0) return fail("vexalo-lib scan failed");
        if (b.status != 0) return fail("bsdtar failed");
        // The ratio is taken within a pair, whose two runs lie close together in time: 0.9 s
        // against 0.6 s gives 1.5, which still passes.
        ours.push_back(a.seconds), theirs.push_back(b.seconds),
            ratio.push_back(a.seconds / b.seconds);
        // The worst run counts, not the median, and only the scan's memory is held to the limit.
        rss_kb = std::max(rss_kb, a.max_rss_kb);
    }
    std::printf("scan: %d libraries of %d pictures in %d ZIPs in an ISO image\n",
                ZIPS * LIBRARIES_PER_ZIP, PICTURES, ZIPS);
    const double median =
        print_pairs("vexalo-lib scan", ours, "bsdtar", theirs, ratio, 1000, " ms");
    std::printf("  %s: scan at most %.1f times bsdtar's time (median %.2f)\n",
                median <= MAX_SCAN_RATIO ? "PASS" : "FAIL", MAX_SCAN_RATIO, median);
    std::printf("  %s: peak memory %ld KiB, at most %ld\n",
                rss_kb <= MEMORY_LIMIT_KB ? "PASS" : "FAIL", rss_kb, MEMORY_LIMIT_KB);
    return median <= MAX_SCAN_RATIO && rss_kb <= MEMORY_LIMIT_KB;
}

bool find_benchmark(const std::string& lib, const std::string& dir) {
    const std::string index = dir + "/big.sqlite";
    rewrite_in_one_write(index);
    std::vector<double> seconds;
    for (int run = 0; run < FIND_RUNS; ++run) {
        const ProcessRun r =
            run_process({lib, "find", "--index", index, "--limit", "100", "circle"}, "/dev/null");
        if (r.status != 0) return fail("vexalo-lib find failed");
        seconds.push_back(r.seconds);
    }
    const double pictures = static_cast<double>(INDEX_LIBRARIES * INDEX_PICTURES);
    // The whole index file shared out over the pictures: at 1,000,000 of them the limit of 200 is
    // reached at 200,000,000 bytes.
    const double per_picture = static_cast<double>(file_size(index)) / pictures;
    std::printf("find: a word in an index of %.0f pictures, the first 100\n", pictures);
    print_spread("vexalo-lib find", seconds, 1000, " ms");
    const double median = spread_of(seconds).median;
    std::printf("  %s: under %.0f ms (median %.1f ms, the whole process)\n",
                median < FIND_LIMIT_S ? "PASS" : "FAIL", FIND_LIMIT_S * 1000, median * 1000);
    std::printf("  %s: index %.0f bytes a picture, at most %.0f\n",
                per_picture <= MAX_BYTES_PER_PICTURE ? "PASS" : "FAIL", per_picture,
                MAX_BYTES_PER_PICTURE);
    return median < FIND_LIMIT_S && per_picture <= MAX_BYTES_PER_PICTURE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_collection VEXALO-LIB WORK-DIRECTORY\n");
        return 2;
    }
    // Made absolute because the zip command first changes into another folder, where a relative
    // path would lead elsewhere.
    const std::string lib = argv[1], dir = fs::absolute(argv[2]).string();
    fs::create_directories(dir);
    if (!prepare_collection(dir) || !prepare_index(lib, dir)) return 1;
    // Both results are stored before they are combined, so the search is still timed and reported
    // when the scan misses a target. The exit status is 0 only when both pass.
    const bool scan_ok = scan_benchmark(lib, dir);
    const bool find_ok = find_benchmark(lib, dir);
    return scan_ok && find_ok ? 0 : 1;
}
