// vexalo-lib reads a library as a stream of records: sparse libraries of
// gigabytes are listed, shown and checked in the memory of a small one,
// under an address-space limit that a program holding the library would
// meet long before its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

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

}  // namespace
