// The two compilers write their output as a whole or not at all: a write
// that fails half way (here the file-size limit) leaves the old file as it
// was and nothing beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/print_env.h"

namespace {

// Runs bin/tool with the arguments, its files limited to limit bytes; its
// exit status.
int run_limited(const std::string& tool, const std::string& source, const std::string& out,
                rlim_t limit) {
    const std::string binary = std::string(VEXALO_BIN_DIR) + "/" + tool;
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        execl(binary.c_str(), binary.c_str(), source.c_str(), "-o", out.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CompilerOutput, AFailedWriteKeepsTheOldFileAndLeavesNothingBeside) {
    const struct {
        const char* tool;
        const char* source;
        const char* output;
    } tools[] = {
        {"vexalo-cfp", "/data/printers.txt", "VEXALO.CFP"},
        {"vexalo-hlp", "/data/help/vexalo_help.txt", "VEXALO.HLP"},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        TempDir dir;
        const std::string out = dir.file(t.output);
        std::ofstream(out) << "old";
        const std::string source = std::string(VEXALO_SOURCE_DIR) + t.source;
        EXPECT_NE(run_limited(t.tool, source, out, 1000), 0);
        EXPECT_EQ(contents(out), "old");
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(entry.path().filename(), t.output);
            ++files;
        }
        EXPECT_EQ(files, 1);
        // Without the limit the same command replaces the file.
        EXPECT_EQ(run_limited(t.tool, source, out, RLIM_INFINITY), 0);
        EXPECT_GT(contents(out).size(), 1000u);
    }
}

}  // namespace
