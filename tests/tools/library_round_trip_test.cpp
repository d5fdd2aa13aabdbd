// An export builds again into the same library: the same names, every byte
// of them, and the same pictures, for every demo library and for a library
// of hostile names and empty shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "library/library_writer.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"
#include "tests/tools/tool_run.h"

namespace {

const std::string DEMO = std::string(VEXALO_BUILD_DIR) + "/demo";

// Exports the library into out, builds it again as rebuilt from that
// export alone, and exports the rebuilt library into again.
void round_trip(const std::string& family, const std::string& library, const std::string& work) {
    const ToolResult first =
        run_tool("vexalo-lib", {"export", "-f", family, "-o", work + "/out", library}, work);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    std::vector<std::string> build = {"build",
                                      "-f",
                                      family,
                                      "-o",
                                      work + "/REBUILT",
                                      "--scale",
                                      "3x5",
                                      "--names",
                                      work + "/out/names.txt"};
    for (const std::string& name : files_in(work + "/out"))
        if (name != "names.txt") build.push_back(work + "/out/" + name);
    const ToolResult built = run_tool("vexalo-lib", build, work);
    ASSERT_EQ(built.exit_code, 0) << built.err;
    const ToolResult again = run_tool(
        "vexalo-lib", {"export", "-f", family, "-o", work + "/again", work + "/REBUILT"}, work);
    ASSERT_EQ(again.exit_code, 0) << again.err;
    ASSERT_EQ(files_in(work + "/out"), files_in(work + "/again"));
    for (const std::string& name : files_in(work + "/out"))
        EXPECT_EQ(read_file_bytes(work + "/out/" + name), read_file_bytes(work + "/again/" + name))
            << name;
}

TEST(LibraryRoundTrip, EveryDemoLibraryBuildsAgainFromItsExport) {
    const struct {
        const char* family;
        const char* library;
    } libraries[] = {
        {"printshop", "SHAPES"},   {"printshop", "ARROWS"},     {"pog", "FIGURES"},
        {"png", "FIGURES"},        {"printmaster", "PMSHAPES"}, {"newsmaster", "NMSIGNS"},
        {"printmaster", "BROKEN"},
    };
    TempDir dir;
    int n = 0;
    for (const auto& lib : libraries) {
        SCOPED_TRACE(std::string(lib.family) + " " + lib.library);
        const std::string work = dir.file(std::to_string(n++));
        std::filesystem::create_directories(work);
        round_trip(lib.family, DEMO + "/" + lib.library, work);
    }
}

// Names with a backslash, control bytes, an escape sequence, the PC's own
// characters and none at all; shapes without rows or without bytes in a row.
TEST(LibraryRoundTrip, HostileNamesAndEmptyShapesBuildAgain) {
    TempDir dir;
    LibraryWriter writer(dir.path(), "HOSTILE", family_printmaster);
    Bitmap dot(9, 3);
    dot.set(8, 2);
    const std::pair<std::string, Bitmap> pictures[] = {
        {"A\\B\\\\C", dot},
        {"\x01\x1b[2J\x7f", dot},
        {"\x82\xDB\xFE \\x41", Bitmap(0, 5)},
        {"", Bitmap(16, 0)},
        {"SIXTEEN CHARS!!!", Bitmap(0, 0)},
    };
    for (const auto& [name, bitmap] : pictures) writer.add(name, bitmap);
    ASSERT_TRUE(writer.close());
    round_trip("printmaster", dir.file("HOSTILE"), dir.path());
    const std::vector<uint8_t> names = read_file_bytes(dir.file("out/names.txt"));
    EXPECT_EQ(std::string(names.begin(), names.end()),
              "A\\\\B\\\\\\\\C\n\\x01\\x1B[2J\\x7F\né█■ \\\\x41\n\nSIXTEEN CHARS!!!\n");
}

}  // namespace
