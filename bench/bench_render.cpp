// The renderer's benchmark, as a user would time it: vexalo-render making
// one PDF and PNG pages of a 100-page Epson FX catalogue (5,600 pictures;
// the catalogue prints the page header once more after the last, on a 101st),
// alternating in the same run with ImageMagick's montage making labelled
// contact sheets of the same 5,600 pictures (PBM files, 56 to a sheet, the
// file name as label), and in pairs with the floor (bench_pdf_floor: libharu
// writing the PDF's own 101 page images, taken out of it once as PBM files,
// Flate-compressed), each of a pair first in turn. Both sides of a pair run
// on the same two CPUs, so that the renderer's threads gain nothing from
// idle cores the floor cannot use and lose nothing to a load that happens
// to fall on other cores. Whole processes; every input written alike and
// read once before the timing. Then the stream rate of the 100,000-picture catalogue to a
// PDF, and the renderer's peak memory at both sizes. PASS or FAIL per
// target:
//   - the PDF within 1.0 times the floor's time (median of the per-pair
//     ratios), and its file no larger than it was when cairo wrote it
//     (PDF_BYTES_BEFORE);
//   - PDF and PNG each at least 20 times faster than montage (median of the
//     per-round ratios);
//   - peak memory under 16 MB, and to PDF no more than 1 MB more at
//     100,000 pictures (1,786 pages) than at 5,600 (100 pages).
// Usage: bench_render VEXALO-CATALOG VEXALO-RENDER BENCH-PDF-FLOOR WORK-DIRECTORY
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

constexpr int ROUNDS = 11;        // rounds of PDF, PNG and montage, each first in turn
constexpr int FLOOR_PAIRS = 3;    // pairs of PDF and floor a round
constexpr int PAIR_CPUS = 2;      // the CPUs both sides of a pair run on
constexpr int RATE_RUNS = 3;      // runs on the 100,000-picture catalogue
constexpr long PAGES_100 = 5600;  // pictures: 100 pages of 7 x 8
constexpr long LARGE = 100000;    // pictures: the stream rate
constexpr double MIN_SPEEDUP = 20;
constexpr double MAX_FLOOR_RATIO = 1.0;
constexpr long PDF_BYTES_BEFORE = 601202;  // this catalogue's PDF as cairo wrote it
constexpr long MEMORY_LIMIT_KB = 16 * 1024;
constexpr long MEMORY_GROWTH_KB = 1024;
const char* const MONTAGE = "/usr/bin/montage";
const char* const PDFIMAGES = "/usr/bin/pdfimages";

bool fail(const std::string& what) {
    std::fprintf(stderr, "bench_render: %s\n", what.c_str());
    return false;
}

const char* verdict(bool pass) {
    return pass ? "PASS" : "FAIL";
}

// A picture as a PBM file, named for montage's label.
bool write_pbm(const std::string& path, const Bitmap& b) {
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << b.width << " " << b.height << "\n";
    std::vector<char> row(static_cast<size_t>(b.width + 7) / 8);
    for (int y = 0; y < b.height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < b.width; ++x)
            if (b.get(x, y)) row[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return static_cast<bool>(out);
}

// The library as a catalogue for the built-in Epson FX, in one file.
bool write_catalogue(const std::string& catalog, const std::string& base,
                     const std::string& stream) {
    if (run_process({catalog, "--family", "printshop", base}, stream).status != 0)
        return fail("vexalo-catalog failed on " + base);
    return rewrite_in_one_write(stream);
}

struct Inputs {
    std::string stream_100, stream_large;
    std::vector<std::string> pbm_files;
};

bool prepare(const std::string& catalog, const std::string& dir, Inputs* in) {
    const std::string pbm_dir = dir + "/pbm";
    fs::remove_all(pbm_dir);
    fs::create_directories(pbm_dir);
    bool written = true;
    const bool library = write_numbered_library(
        dir, "PS5600", family_printshop, PAGES_100, [&](const std::string& name, const Bitmap& b) {
            const std::string path = pbm_dir + "/" + name + ".pbm";
            written = write_pbm(path, b) && rewrite_in_one_write(path) && written;
            in->pbm_files.push_back(path);
        });
    if (!library || !written) return fail("cannot write the pictures in " + dir);
    if (!write_numbered_library(dir, "PS100K", family_printshop, LARGE))
        return fail("cannot write the large library in " + dir);
    in->stream_100 = dir + "/PS5600.PRN";
    in->stream_large = dir + "/PS100K.PRN";
    return write_catalogue(catalog, "PS5600", in->stream_100) &&
           write_catalogue(catalog, "PS100K", in->stream_large);
}

std::vector<std::string> render_args(const std::string& render, const std::string& stream,
                                     const std::string& output) {
    return {render, "--model", "fx", "-o", output, stream};
}

std::vector<std::string> montage_args(const Inputs& in, const std::string& sheets) {
    std::vector<std::string> args = {
        MONTAGE, "-font", "DejaVu-Sans-Mono", "-pointsize", "9", "-label", "%t",
        "-tile", "7x8",   "-geometry",        "+6+6"};
    args.insert(args.end(), in.pbm_files.begin(), in.pbm_files.end());
    args.push_back(sheets);
    return args;
}

long files_in(const std::string& dir) {
    long n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.is_regular_file();
    return n;
}

// The floor's input: the page images of the PDF, as PBM files, in order.
bool floor_args(const std::string& floor, const std::string& pdf, const std::string& dir,
                std::vector<std::string>* args) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (run_process({PDFIMAGES, pdf, dir + "/page"}, "/dev/null").status != 0)
        return fail("pdfimages failed on " + pdf);
    std::vector<std::string> pages;
    for (const auto& e : fs::directory_iterator(dir)) pages.push_back(e.path().string());
    std::sort(pages.begin(), pages.end());
    for (const std::string& page : pages)
        if (!rewrite_in_one_write(page)) return fail("cannot read " + page);
    *args = {floor, dir + "/floor.pdf"};
    args->insert(args->end(), pages.begin(), pages.end());
    return true;
}

enum Side { PDF, PNG, MONTAGE_SIDE, SIDES };

// One pair of the PDF and the floor on the same CPUs, the PDF first when
// pdf_first; false when either failed.
bool floor_pair(const std::vector<int>& cpus, const std::vector<std::string>& pdf,
                const std::vector<std::string>& floor, bool pdf_first, double* pdf_s,
                double* floor_s) {
    for (int k = 0; k < 2; ++k) {
        const bool is_pdf = (k == 0) == pdf_first;
        const ProcessRun run = run_process_on(cpus, is_pdf ? pdf : floor, "/dev/null");
        if (run.status != 0) return fail((is_pdf ? pdf : floor)[0] + " failed");
        *(is_pdf ? pdf_s : floor_s) = run.seconds;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: bench_render VEXALO-CATALOG VEXALO-RENDER BENCH-PDF-FLOOR "
                     "WORK-DIRECTORY\n");
        return 2;
    }
    const std::string catalog = argv[1], render = argv[2], floor = argv[3], dir = argv[4];
    mkdir(dir.c_str(), 0755);
    // No VEXALO.CFG of the caller's directory changes the printer.
    if (chdir(dir.c_str()) != 0) return fail("cannot enter " + dir), 1;
    if (access(MONTAGE, X_OK) != 0) return fail("ImageMagick's montage is not installed"), 1;
    if (access(PDFIMAGES, X_OK) != 0) return fail("poppler's pdfimages is not installed"), 1;
    Inputs in;
    if (!prepare(catalog, dir, &in)) return 1;

    const std::string pdf = dir + "/catalog.pdf", png_dir = dir + "/png",
                      sheet_dir = dir + "/sheets";
    const std::vector<std::string> sides[SIDES] = {
        render_args(render, in.stream_100, pdf),
        render_args(render, in.stream_100, png_dir + "/page.png"),
        montage_args(in, sheet_dir + "/sheet.png")};
    if (run_process(sides[PDF], "/dev/null").status != 0) return fail("vexalo-render failed"), 1;
    const long pdf_bytes = file_size(pdf);
    std::vector<std::string> floor_side;
    if (!floor_args(floor, pdf, dir + "/floor", &floor_side)) return 1;
    const std::vector<int> cpus = some_cpus(PAIR_CPUS);
    std::vector<double> seconds[SIDES], floor_ratio, pdf_speedup, png_speedup, paired[2];
    long pdf_rss_kb = 0, png_rss_kb = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        ProcessRun run[SIDES];
        for (int k = 0; k < SIDES; ++k) {
            const int side = (round + k) % SIDES;
            for (const std::string& d : {png_dir, sheet_dir}) {
                fs::remove_all(d);
                fs::create_directories(d);
            }
            run[side] = run_process(sides[side], "/dev/null");
            if (run[side].status != 0) return fail(sides[side][0] + " failed"), 1;
            // The catalogue's 100 full pages, and the page header it prints
            // once more after the last picture.
            if (side == PNG && files_in(png_dir) != 101) return fail("not 101 PNG pages"), 1;
            if (side == MONTAGE_SIDE && files_in(sheet_dir) != 100)
                return fail("not 100 contact sheets"), 1;
        }
        for (int side = 0; side < SIDES; ++side) seconds[side].push_back(run[side].seconds);
        for (int pair = 0; pair < FLOOR_PAIRS; ++pair) {
            double pdf_s = 0, floor_s = 0;
            if (!floor_pair(cpus, sides[PDF], floor_side, (round + pair) % 2 == 0, &pdf_s,
                            &floor_s))
                return 1;
            paired[0].push_back(pdf_s);
            paired[1].push_back(floor_s);
            floor_ratio.push_back(pdf_s / floor_s);
        }
        pdf_speedup.push_back(run[MONTAGE_SIDE].seconds / run[PDF].seconds);
        png_speedup.push_back(run[MONTAGE_SIDE].seconds / run[PNG].seconds);
        pdf_rss_kb = std::max(pdf_rss_kb, run[PDF].max_rss_kb);
        png_rss_kb = std::max(png_rss_kb, run[PNG].max_rss_kb);
    }

    std::vector<double> rate;
    long rss_large_kb = 0;
    const long large_bytes = file_size(in.stream_large);
    for (int i = 0; i < RATE_RUNS; ++i) {
        const ProcessRun run = run_process(render_args(render, in.stream_large, pdf), "/dev/null");
        if (run.status != 0) return fail("vexalo-render failed on the large catalogue"), 1;
        rate.push_back(large_bytes / run.seconds);
        rss_large_kb = std::max(rss_large_kb, run.max_rss_kb);
    }

    std::printf(
        "\nvexalo-render: a 100-page Epson FX catalogue (%ld pictures, %.1f MB of stream), "
        "%d rounds beside montage making 100 labelled contact sheets of the same pictures\n",
        PAGES_100, file_size(in.stream_100) / 1e6, ROUNDS);
    print_spread("PDF", seconds[PDF], 1e3, " ms");
    print_spread("PNG (300 dpi)", seconds[PNG], 1e3, " ms");
    print_spread("montage", seconds[MONTAGE_SIDE], 1e3, " ms");
    std::printf(
        "  and %zu pairs with the floor (libharu writing the PDF's %zu page images), both on "
        "%zu CPUs:\n",
        floor_ratio.size(), floor_side.size() - 2, cpus.size());
    print_pairs("PDF", paired[0], "floor", paired[1], floor_ratio, 1e3, " ms");
    print_spread("PDF speed-up", pdf_speedup, 1, " x");
    print_spread("PNG speed-up", png_speedup, 1, " x");
    std::printf(
        "  stream rate    median %7.1f MB/s to one PDF, %ld pictures (%.1f MB), %d runs; "
        "all %.1f to %.1f\n",
        spread_of(rate).median / 1e6, LARGE, large_bytes / 1e6, RATE_RUNS,
        spread_of(rate).low / 1e6, spread_of(rate).high / 1e6);
    std::printf(
        "  peak memory    %7.2f MB to PDF and %.2f MB to PNG at 100 pages; %.2f MB to PDF "
        "at %ld pictures\n",
        pdf_rss_kb / 1024.0, png_rss_kb / 1024.0, rss_large_kb / 1024.0, LARGE);

    std::printf("  PDF file       %ld bytes (%ld before); the floor's %ld bytes\n", pdf_bytes,
                PDF_BYTES_BEFORE, file_size(dir + "/floor/floor.pdf"));

    const double floor_x = spread_of(floor_ratio).median;
    const bool floor_ok = floor_x <= MAX_FLOOR_RATIO && pdf_bytes <= PDF_BYTES_BEFORE;
    const double pdf_x = spread_of(pdf_speedup).median, png_x = spread_of(png_speedup).median;
    const bool speed_ok = pdf_x >= MIN_SPEEDUP && png_x >= MIN_SPEEDUP;
    const bool memory_ok = pdf_rss_kb < MEMORY_LIMIT_KB && png_rss_kb < MEMORY_LIMIT_KB &&
                           rss_large_kb < MEMORY_LIMIT_KB &&
                           rss_large_kb <= pdf_rss_kb + MEMORY_GROWTH_KB;
    std::printf(
        "%s  PDF %.1f times and PNG %.1f times faster than montage (target: at least %.0f)\n",
        verdict(speed_ok), pdf_x, png_x, MIN_SPEEDUP);
    std::printf(
        "%s  PDF %.2f times the floor's time (target: at most %.1f), %ld bytes (at most %ld)\n",
        verdict(floor_ok), floor_x, MAX_FLOOR_RATIO, pdf_bytes, PDF_BYTES_BEFORE);
    std::printf(
        "%s  peak memory under %ld MB, %+ld KB to PDF from 100 to 1,786 pages (at most %+ld)\n",
        verdict(memory_ok), MEMORY_LIMIT_KB / 1024, rss_large_kb - pdf_rss_kb, MEMORY_GROWTH_KB);
    return speed_ok && memory_ok && floor_ok ? 0 : 1;
}
