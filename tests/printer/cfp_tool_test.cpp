/*
 * Runs the built command-line tools as child processes and judges them by exit status, by what
 * they print and by the files they leave. Commands go through the shell, with standard error
 * joined to standard output, and each test works in a scratch folder held by its fixture. The
 * statuses expected are 0 for success, 1 for refused input and 2 for a call without arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/config_rec.h"
#include "tests/support/scratch_dir.h"

namespace {

struct ToolRun {
    int status;
    std::string output;  // standard output and standard error
};

// The pipe carries standard output alone, so callers add 2>&1 to the command. It is read to its
// end before pclose waits for the child, which could otherwise block on a full pipe. A status of
// -1 means that the shell did not exit normally.
ToolRun run_command(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) output.append(buf, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

ToolRun run_tool(const std::string& args) {
    return run_command(std::string(VEXALO_BIN_DIR) + "/vexalo-cfp " + args + " 2>&1");
}

// A limit on memory that a tool reading a file whole would pass; the
// sanitizer's shadow memory needs more than any limit shows.
#if defined(__SANITIZE_ADDRESS__)
const std::string kMemoryLimit;
#else
// Counted in units of 1024 bytes. Put in front of the command, it binds that one shell and the
// tool it starts, not the test program.
const std::string kMemoryLimit = "ulimit -v 300000; ";
#endif

class CfpTool : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return dir_.file(name); }
    // The stream is a temporary, so the file is flushed and closed before a tool is started on it.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    ScratchFolder dir_{"vexalo-cfp-test"};
};

TEST_F(CfpTool, CompilesPrintsAndRefuses) {
    const std::string shipped = VEXALO_SOURCE_DIR "/data/printers.txt";
    ToolRun compiled = run_tool(shipped + " -o " + path("VEXALO.CFP"));
    ASSERT_EQ(compiled.status, 0) << compiled.output;

    ToolRun printed = run_tool("-d " + path("VEXALO.CFP"));
    ASSERT_EQ(printed.status, 0) << printed.output;
    // The text is compiled again as it was printed, so a stray message on standard error would end
    // up in it too.
    write("again.txt", printed.output);
    ASSERT_EQ(run_tool(path("again.txt") + " -o " + path("AGAIN.CFP")).status, 0);
    std::ifstream a(path("VEXALO.CFP"), std::ios::binary), b(path("AGAIN.CFP"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));

    write("bad.txt", "printer \"P\"\n pics_per_row 8\n");
    ToolRun refused = run_tool(path("bad.txt") + " -o " + path("BAD.CFP"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, path("bad.txt") + ":2: pics_per_row 8 is outside 1..7\n");
    // Refused input must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(path("BAD.CFP")));

    EXPECT_EQ(run_tool("").status, 2);
}

TEST_F(CfpTool, PrintsThePrinterOfAConfigurationFile) {
    config_rec cfg{};
    init_config(&cfg);
    // 13 letters and the closing zero.
    std::memcpy(cfg.printer.name, "Saved Printer", 14);
    write("VEXALO.CFG", "v\x03" + std::string(reinterpret_cast<const char*>(&cfg), sizeof cfg));
    ToolRun printed = run_tool("-d " + path("VEXALO.CFG"));
    EXPECT_EQ(printed.status, 0);
    EXPECT_NE(printed.output.find("printer \"Saved Printer\"\n    graphics_mode     column\n"),
              std::string::npos)
        << printed.output;

    // It does not start with the v and 3 that the file above has, so it is refused for its
    // version.
    write("OLD.CFG", std::string(392, '\x05'));
    ToolRun old = run_tool("-d " + path("OLD.CFG"));
    EXPECT_EQ(old.status, 1);
    EXPECT_NE(old.output.find("not a version 3 configuration file"), std::string::npos);
}

// A file no printer or help file comes near, a sparse one or an endless
// device, is refused by its size with little memory taken, never read whole.
TEST_F(CfpTool, FilesLargerThanAnyPrinterOrHelpFileAreRefusedUnread) {
    const std::string sparse = path("HUGE.CFP");
    // The file has to exist before resize_file can stretch it to 64 MiB, which adds a hole and
    // writes no data.
    write("HUGE.CFP", "");
    std::filesystem::resize_file(sparse, 64u << 20);
    for (const char* tool : {"vexalo-cfp", "vexalo-hlp"}) {
        for (const std::string& input : {sparse, std::string("/dev/zero")}) {
            const ToolRun run =
                run_command(kMemoryLimit + VEXALO_BIN_DIR + "/" + tool + " -d " + input + " 2>&1");
            EXPECT_EQ(run.status, 1) << tool << " " << input;
            EXPECT_NE(run.output.find(input + ": File too large"), std::string::npos)
                << tool << " " << input << ": " << run.output;
        }
    }
}

}  // namespace
