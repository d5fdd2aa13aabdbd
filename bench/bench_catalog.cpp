// The catalogue benchmark: generated Print Shop libraries of 10,000 and
// 100,000 numbered pictures printed by vexalo-catalog to /dev/null, beside
// cat writing the same bytes to /dev/null. Prints pictures per second,
// output megabytes per second and peak memory (the child's ru_maxrss), and
// PASS or FAIL for each target:
//   - the 100,000-picture run takes at most 3 times as long as cat;
//   - peak memory is under 8 MB at both sizes and does not grow with the
//     library (the files are read row by row, never loaded whole).
// Usage: bench_catalog VEXALO-CATALOG WORK-DIRECTORY
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/demo/drawing.h"
#include "print/library_writer.h"

namespace {

constexpr int RUNS = 3;  // each measurement is the best of this many
constexpr double TIME_FACTOR = 3.0;
constexpr long MEMORY_LIMIT_KB = 8 * 1024;
// Peak memory "does not grow": the large run may use at most this much more.
constexpr long MEMORY_GROWTH_KB = 512;

struct Run {
    double seconds = 0;
    long max_rss_kb = 0;
    int status = -1;
};

// Runs argv with standard output on out_path (created, truncated); wall
// time and the child's own peak resident size.
Run run(const std::vector<std::string>& args, const std::string& out_path) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) _exit(126);
        dup2(fd, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.max_rss_kb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

Run best_of(const std::vector<std::string>& args, const std::string& out_path) {
    Run best;
    for (int i = 0; i < RUNS; ++i) {
        const Run r = run(args, out_path);
        if (r.status != 0) return r;
        if (i == 0 || r.seconds < best.seconds) best.seconds = r.seconds;
        best.max_rss_kb = std::max(best.max_rss_kb, r.max_rss_kb);
        best.status = 0;
    }
    return best;
}

// The library of count numbered pictures, drawn once per shape and then
// only numbered, so that writing 100,000 of them takes a moment.
bool write_library(const std::string& dir, const std::string& base, long count) {
    std::vector<Bitmap> shapes;
    for (int s = 0; s < SHAPE_KINDS; ++s) {
        Bitmap b(88, 52);
        draw_frame(b);
        draw_shape(b, static_cast<Shape>(s), 4, 4, 44, 44);
        shapes.push_back(b);
    }
    LibraryWriter writer(dir, base, LibraryKind::print_shop);
    for (long i = 0; i < count; ++i) {
        const int s = static_cast<int>(i % SHAPE_KINDS);
        Bitmap b = shapes[s];
        const long number = i + 1;
        const int scale = number_width(number, 2) <= 34 ? 2 : 1;
        draw_number(b, number, 51 + (34 - number_width(number, scale)) / 2, 26 - 7 * scale / 2,
                    scale);
        writer.add(std::string(shape_name(static_cast<Shape>(s))) + " " + std::to_string(number),
                   b);
    }
    return writer.close();
}

long file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

const char* verdict(bool pass) {
    return pass ? "PASS" : "FAIL";
}

struct Size {
    long pictures;
    std::string base;
    Run catalog, cat;
    long bytes = 0;
};

bool measure(const std::string& tool, const std::string& dir, Size* size) {
    const std::string lib = dir + "/" + size->base;
    const std::string copy = dir + "/" + size->base + ".PRN";
    if (!write_library(dir, size->base, size->pictures)) {
        std::fprintf(stderr, "bench: cannot write %s\n", lib.c_str());
        return false;
    }
    // The bytes once into a file, for their count and for cat to write.
    std::remove(copy.c_str());
    const Run once = run({tool, "--family", "printshop", lib, "--output", copy}, "/dev/null");
    size->bytes = file_size(copy);
    if (once.status != 0 || size->bytes <= 0) {
        std::fprintf(stderr, "bench: vexalo-catalog failed (status %d)\n", once.status);
        return false;
    }
    // Side by side: the catalogue and cat alternate, best of each.
    Run best_catalog, best_cat;
    for (int i = 0; i < RUNS; ++i) {
        const Run c =
            best_of({tool, "--family", "printshop", lib, "--output", "/dev/null"}, "/dev/null");
        const Run k = best_of({"/bin/cat", copy}, "/dev/null");
        if (c.status != 0 || k.status != 0) {
            std::fprintf(stderr, "bench: a run failed\n");
            return false;
        }
        if (i == 0 || c.seconds < best_catalog.seconds) best_catalog.seconds = c.seconds;
        if (i == 0 || k.seconds < best_cat.seconds) best_cat.seconds = k.seconds;
        best_catalog.max_rss_kb = std::max(best_catalog.max_rss_kb, c.max_rss_kb);
        best_cat.max_rss_kb = std::max(best_cat.max_rss_kb, k.max_rss_kb);
    }
    size->catalog = best_catalog;
    size->cat = best_cat;
    std::remove(copy.c_str());
    return true;
}

void report(const Size& s) {
    const double mb = s.bytes / 1e6;
    std::printf("%7ld pictures: %.1f MB of printer output\n", s.pictures, mb);
    std::printf("  vexalo-catalog  %8.3f s  %10.0f pictures/s  %8.1f MB/s  peak memory %.2f MB\n",
                s.catalog.seconds, s.pictures / s.catalog.seconds, mb / s.catalog.seconds,
                s.catalog.max_rss_kb / 1024.0);
    std::printf("  cat             %8.3f s  %10s              %8.1f MB/s  peak memory %.2f MB\n",
                s.cat.seconds, "", mb / s.cat.seconds, s.cat.max_rss_kb / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_catalog VEXALO-CATALOG WORK-DIRECTORY\n");
        return 2;
    }
    const std::string tool = argv[1], dir = argv[2];
    mkdir(dir.c_str(), 0755);
    Size small{10000, "BENCH10K", {}, {}};
    Size large{100000, "BENCH100K", {}, {}};
    if (!measure(tool, dir, &small) || !measure(tool, dir, &large)) return 1;
    report(small);
    report(large);

    const double ratio = large.catalog.seconds / large.cat.seconds;
    const bool time_ok = ratio <= TIME_FACTOR;
    const bool memory_ok =
        small.catalog.max_rss_kb < MEMORY_LIMIT_KB && large.catalog.max_rss_kb < MEMORY_LIMIT_KB;
    const bool flat_ok = large.catalog.max_rss_kb <= small.catalog.max_rss_kb + MEMORY_GROWTH_KB;
    std::printf("\n%s  time: %.2f times as long as cat (target: at most %.0f)\n", verdict(time_ok),
                ratio, TIME_FACTOR);
    std::printf("%s  peak memory: %.2f MB at 10,000, %.2f MB at 100,000 (target: under 8 MB)\n",
                verdict(memory_ok), small.catalog.max_rss_kb / 1024.0,
                large.catalog.max_rss_kb / 1024.0);
    std::printf(
        "%s  memory growth from 10,000 to 100,000 pictures: %+ld KB (target: at most %ld)\n",
        verdict(flat_ok), large.catalog.max_rss_kb - small.catalog.max_rss_kb, MEMORY_GROWTH_KB);
    return time_ok && memory_ok && flat_ok ? 0 : 1;
}
