// The demo folder's libraries, printed by vexalo-catalog as a new user would
// print them: every family has one, every picture is numbered in its name,
// and SHAPES runs over more than one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "tests/support/demo_folder.h"
#include "tests/support/print_env.h"
#include "tests/support/scoped_env.h"
#include "tests/support/shipped_printers.h"
#include "tests/support/stream_decoder.h"
#include "tests/tools/tool_run.h"

namespace {

const char* const DEMO_LIBRARIES[] = {"SHAPES",   "ARROWS",  "FIGURES",
                                      "PMSHAPES", "NMSIGNS", "BROKEN"};

struct DemoLibrary {
    const char* family;
    const char* library;
    int pictures;
};

// The captions of a whole catalogue, trimmed, in order.
std::vector<std::string> captions(const Printout& out) {
    std::vector<std::string> all;
    for (const PrintedPage& page : out.pages)
        for (const PrintedRow& row : page.rows)
            for (int i = 0; i < row.pictures; ++i) all.push_back(trimmed(row.captions.at(i)));
    return all;
}

TEST(DemoLibraries, EveryFamilyPrintsItsNumberedPictures) {
    const DemoLibrary libraries[] = {
        {"printshop", "SHAPES", 64}, {"printshop", "ARROWS", 8},      {"pog", "FIGURES", 20},
        {"png", "FIGURES", 20},      {"printmaster", "PMSHAPES", 18}, {"newsmaster", "NMSIGNS", 12},
    };
    TempDir out;
    for (const DemoLibrary& lib : libraries)
        ASSERT_TRUE(copy_demo_library(lib.library, out.path()));
    printer_def epson;
    initepson(&epson);
    for (const DemoLibrary& lib : libraries) {
        SCOPED_TRACE(std::string(lib.family) + " " + lib.library);
        const std::string file = out.file(std::string(lib.library) + lib.family);
        const ToolResult r =
            run_tool("vexalo-catalog", {"-f", lib.family, lib.library}, out.path(), file);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const Printout printed = decode_stream(epson, read_file_bytes(file));
        const std::vector<std::string> names = captions(printed);
        ASSERT_EQ(names.size(), static_cast<size_t>(lib.pictures));
        for (int i = 0; i < lib.pictures; ++i) {
            const std::string number = " " + std::to_string(i + 1);
            EXPECT_EQ(names[i].substr(names[i].size() - number.size()), number) << names[i];
        }
        // The pictures are drawn shapes, neither empty nor noise: dots in
        // runs of several on average, where noise has runs of one or two.
        for (const PrintedPage& page : printed.pages)
            for (const PrintedRow& row : page.rows)
                for (const Bitmap& cell : row.cells) {
                    int set = 0, runs = 0;
                    for (int y = 0; y < cell.height; ++y)
                        for (int x = 0; x < cell.width; ++x)
                            if (cell.get(x, y)) ++set, runs += !cell.get(x - 1, y);
                    EXPECT_GT(set, 250);
                    EXPECT_GE(set, 3 * runs);
                }
        if (lib.pictures > 56) {
            EXPECT_EQ(printed.pages.size(), 2u);
        }
    }
}

// The dots of the first shape inside a picture's frame, from the frame's
// left edge to the first empty column after it: its width and height in dots.
std::pair<int, int> first_shape_size(const Bitmap& cell) {
    int left = cell.width, top = cell.height, right = -1, bottom = -1;
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x)
            if (cell.get(x, y))
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
    int from = left + 1;
    auto column_empty = [&](int x) {
        for (int y = top + 1; y < bottom; ++y)
            if (cell.get(x, y)) return false;
        return true;
    };
    while (from < right && column_empty(from)) ++from;
    int to = from, high = bottom, low = top;
    for (; to < right && !column_empty(to); ++to)
        for (int y = top + 1; y < bottom; ++y)
            if (cell.get(to, y)) high = std::min(high, y), low = std::max(low, y);
    return {to - from, low - high + 1};
}

// The default printer's dots are 1/120 inch wide and 1/72 inch tall: on its
// paper the demo's circle is round and its square square, to a dot or two.
TEST(DemoLibraries, ACirclePrintsRoundOnTheDefaultPrinter) {
    TempDir out;
    ASSERT_TRUE(copy_demo_library("SHAPES", out.path()));
    const ToolResult r =
        run_tool("vexalo-catalog", {"-f", "printshop", "SHAPES"}, out.path(), out.file("prn"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    printer_def epson;
    initepson(&epson);
    const Printout printed = decode_stream(epson, read_file_bytes(out.file("prn")));
    ASSERT_FALSE(printed.pages.empty());
    const PrintedRow& row = printed.pages[0].rows.at(0);
    for (int i : {0, 1}) {
        SCOPED_TRACE(trimmed(row.captions.at(i)));
        const auto [across, down] = first_shape_size(row.cells.at(i));
        EXPECT_GT(down, 15);
        EXPECT_NEAR(across / 120.0, down / 72.0, 2.0 / 72) << across << " x " << down << " dots";
    }
}

// The damaged demo library: vexalo-lib check names each of its damages, and
// the catalogue prints the seven shapes that come before the first of them.
TEST(DemoLibraries, BrokenIsDamagedAsCheckSays) {
    TempDir out;
    ASSERT_TRUE(copy_demo_library("BROKEN", out.path()));
    const ToolResult check =
        run_tool("vexalo-lib", {"check", "BROKEN"}, out.path(), out.file("check"));
    EXPECT_EQ(check.exit_code, 1) << check.err;
    const std::vector<uint8_t> bytes = read_file_bytes(out.file("check"));
    const std::string said(bytes.begin(), bytes.end());
    for (const char* damage :
         {"BROKEN.SDR:41: name 3 \"DIAMOND 3\\x07\" holds the control byte 0x07",
          "BROKEN.SDR:112: 10 names for 7 shapes", "BROKEN.SDR:160: 5 trailing bytes",
          "BROKEN.SHP:4067: shape 8 is cut short"})
        EXPECT_NE(said.find(damage), std::string::npos) << damage << " in:\n" << said;

    const ToolResult printed =
        run_tool("vexalo-catalog", {"-f", "printmaster", "BROKEN"}, out.path(), out.file("prn"));
    EXPECT_EQ(printed.exit_code, 0) << printed.err;
    printer_def epson;
    initepson(&epson);
    EXPECT_EQ(captions(decode_stream(epson, read_file_bytes(out.file("prn")))).size(), 7u);
}

// What a user may leave in the demo folder, and in the folder the tests start
// in: a saved configuration that chooses another printer and other library
// directories. The tests above, run against such a folder, see none of it.
TEST(DemoLibraries, AUsersSavedConfigurationChangesNoTest) {
    TempDir demo, out;
    for (const char* library : DEMO_LIBRARIES) ASSERT_TRUE(copy_demo_library(library, demo.path()));
    config_rec saved;
    init_config(&saved);
    install_printer(&saved, shipped_printer("HP LaserJet/DeskJet (PCL)"));
    for (char* dir : {saved.printshop_dir, saved.printmaster_dir, saved.newsmaster_dir})
        std::strcpy(dir, "C:\\ELSEWHERE\\");
    {
        InFolder here(demo.path());
        ASSERT_EQ(put_config(&saved), 0);
    }
    ScopedEnv other_demo("VEXALO_TEST_DEMO", demo.path().c_str());
    const ToolResult r = run_tool(
        "tools_tests", {"--gtest_filter=DemoLibraries.EveryFamily*:DemoLibraries.BrokenIsDamaged*"},
        demo.path(), out.file("log"));
    const std::vector<uint8_t> log = read_file_bytes(out.file("log"));
    EXPECT_EQ(r.exit_code, 0) << std::string(log.begin(), log.end());
}

}  // namespace
