// vexalo-lib reads a library as a stream of records: sparse libraries of
// gigabytes are listed, shown and checked in the memory of a small one,
// under an address-space limit that a program holding the library would
// meet long before its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "image/image_file.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"
#include "tests/tools/tool_run.h"

namespace {

constexpr size_t ADDRESS_SPACE = 256u << 20;
constexpr long PEAK_KIB_MAX = 64 * 1024;

void sparse_file(const std::string& path, off_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    ASSERT_EQ(truncate(path.c_str(), size), 0) << path;
}

TEST(LibraryMemory, SparseLibrariesOfGigabytesStayInASmallMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own memory hides the tool's";
#endif
    TempDir dir;
    constexpr off_t GIB = off_t(1) << 30;
    sparse_file(dir.file("SPARSE.NAM"), 2 * GIB);
    sparse_file(dir.file("SPARSE.DAT"), 2 * GIB);
    sparse_file(dir.file("NAMES.NAM"), 2 * GIB);  // a few pictures for many names
    sparse_file(dir.file("NAMES.DAT"), 572 * 3);
    sparse_file(dir.file("PM.SDR"), GIB / 4);
    sparse_file(dir.file("PM.SHP"), GIB / 4);
    const struct {
        std::vector<std::string> args;
        int exit_code;
        const char* out;  // a line of standard output
    } cases[] = {
        {{"check", "SPARSE"}, 1, "134217728 names for 3754342 pictures"},
        {{"show", "--ascii", "SPARSE", "5"}, 0, "5"},
        {{"list", "NAMES"}, 0, "    3  "},
        {{"check", "--family", "printmaster", "PM"}, 1, "16777216 names for 53687091 shapes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const std::string out = dir.file("out.txt");
        const ToolResult r = run_tool_limited("vexalo-lib", c.args, dir.path(), ADDRESS_SPACE, out);
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_LT(r.peak_rss_kib, PEAK_KIB_MAX);
        const std::vector<uint8_t> bytes = read_file_bytes(out);
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(c.out), std::string::npos);
    }
}

// Every name of a library holding a control byte: each one's problem is
// said as it is read, none kept.
TEST(LibraryMemory, CheckSaysEveryNameWithAControlByteWithoutKeepingThem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own memory hides the tool's";
#endif
    TempDir dir;
    constexpr size_t NAMES = 1 << 19;
    dir.write("CTRL.NAM", std::vector<uint8_t>(16 * NAMES, 0x01));
    dir.write("CTRL.DAT", std::vector<uint8_t>(572, 0));
    const ToolResult r =
        run_tool_limited("vexalo-lib", {"check", "CTRL"}, dir.path(), ADDRESS_SPACE);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_LT(r.peak_rss_kib, PEAK_KIB_MAX);
}

// Images that decode to 8192 x 8192 pixels are cut to the picture as they
// are read, however many there are; a file larger than any image of a
// picture's size needs, or a device without end, is refused unread.
TEST(LibraryMemory, BuildKeepsOneCutImageAtATimeAndRefusesHugeFiles) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own memory hides the tool's";
#endif
    TempDir dir;
    {
        // Gone before the tool starts: a child's peak counts what it was forked with.
        Bitmap huge(IMAGE_SIDE_MAX, IMAGE_SIDE_MAX);
        for (int y = 0; y < 52; ++y) huge.set(y, y);
        std::string error;
        ASSERT_TRUE(write_png(dir.file("huge.png"), huge, PngLayout{}, &error)) << error;
    }
    std::vector<std::string> args = {"build", "-f", "printshop", "-o", "BIG"};
    for (int i = 0; i < 40; ++i) args.push_back("huge.png");
    const ToolResult built = run_tool_limited("vexalo-lib", args, dir.path(), ADDRESS_SPACE);
    ASSERT_EQ(built.exit_code, 0) << built.err;
    EXPECT_LT(built.peak_rss_kib, PEAK_KIB_MAX);
    EXPECT_NE(built.err.find("8192 x 8192 dots, cropped"), std::string::npos) << built.err;
    EXPECT_EQ(read_file_bytes(dir.file("BIG.DAT")).size(), 40u * 572);
    const std::vector<uint8_t> first = read_file_bytes(dir.file("BIG.DAT"));
    EXPECT_EQ(first[0], 0x80);  // the diagonal's first dot, top left
    EXPECT_EQ(first[11], 0x40);

    sparse_file(dir.file("sparse.pbm"), off_t(1) << 30);
    for (const char* image : {"/dev/zero", "sparse.pbm"}) {
        SCOPED_TRACE(image);
        const ToolResult r =
            run_tool_limited("vexalo-lib", {"build", "-f", "printshop", "-o", "NOT", image},
                             dir.path(), ADDRESS_SPACE);
        EXPECT_EQ(r.exit_code, 4) << r.err;
        EXPECT_NE(r.err.find(std::string(image) + ": too large: more than the "), std::string::npos)
            << r.err;
        EXPECT_LT(r.peak_rss_kib, PEAK_KIB_MAX);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("NOT.NAM")));
}

}  // namespace
