// Every tool under an output that fails: a standard output that is closed
// or full, and a file size limit. Each says what failed, names the file, and
// exits non-zero; none dies by a signal or reports success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/print_env.h"

namespace {

namespace fs = std::filesystem;

const std::string DEMO = std::string(VEXALO_BUILD_DIR) + "/demo";
const std::string DATA = std::string(VEXALO_BUILD_DIR) + "/share/vexalo";

struct Outcome {
    int exit_code = -1;  // -1: ended by a signal
    int signal = 0;
    std::string err;
};

// Runs bin/tool in dir with standard output "closed", or on the file named,
// and at most file_limit bytes in any file it writes. SIGXFSZ is as a shell
// leaves it: the tool must see to it itself.
Outcome run_hostile(const std::string& tool, const std::vector<std::string>& args,
                    const std::string& dir, const std::string& out,
                    rlim_t file_limit = RLIM_INFINITY) {
    const std::string binary = std::string(VEXALO_BIN_DIR) + "/" + tool;
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int err[2];
    if (pipe(err) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (out == "closed") {
            close(STDOUT_FILENO);
        } else {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) _exit(126);
            dup2(fd, STDOUT_FILENO);
        }
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{file_limit, file_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(err[1]);
    Outcome outcome;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) outcome.err.append(buf, n);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}

// A catalogue stream for the renderer, printed from the demo's SHAPES.
std::string shapes_stream(const TempDir& dir) {
    const std::string stream = dir.file("shapes.prn");
    const Outcome printed = run_hostile(
        "vexalo-catalog", {"--family", "printshop", DEMO + "/SHAPES", "--output", stream},
        dir.path(), "/dev/null");
    EXPECT_EQ(printed.exit_code, 0) << printed.err;
    return stream;
}

// What goes to standard output is checked: lost to a closed or a full one,
// the tool says so and fails, with the exit status it gives a failed output.
TEST(ToolOutput, StandardOutputClosedOrFullIsSaidAndFails) {
    TempDir dir;
    const std::string stream = shapes_stream(dir);
    const struct {
        const char* tool;
        std::vector<std::string> args;
        int failed;  // the tool's exit status for a failed output
        int fine;    // and for one that took it all
    } commands[] = {
        {"vexalo-render", {"--model", "fx", stream}, 5, 0},
        {"vexalo-lib", {"list", DEMO + "/SHAPES"}, 5, 0},
        {"vexalo-lib", {"check", DEMO + "/BROKEN"}, 5, 1},
        {"vexalo-lib", {"show", DEMO + "/SHAPES", "1"}, 5, 0},
        {"vexalo-lib", {"--help"}, 5, 0},
        {"vexalo-catalog", {"--family", "printshop", DEMO + "/SHAPES"}, 5, 0},
        {"vexalo-catalog", {"--version"}, 5, 0},
        {"vexalo-hlp", {"-d", DATA + "/VEXALO.HLP"}, 1, 0},
        {"vexalo-cfp", {"-d", DATA + "/VEXALO.CFP"}, 1, 0},
        {"vexalo-cfp", {"--help"}, 1, 0},
    };
    for (const auto& c : commands) {
        for (const char* out : {"closed", "/dev/full"}) {
            SCOPED_TRACE(std::string(c.tool) + " " + c.args[0] + " > " + out);
            const Outcome run = run_hostile(c.tool, c.args, dir.path(), out);
            EXPECT_EQ(run.exit_code, c.failed) << run.err;
            // vexalo-catalog names its output as the port's target.
            const bool said = run.err.find("standard output") != std::string::npos ||
                              run.err.find("/dev/stdout") != std::string::npos;
            EXPECT_TRUE(said) << run.err;
        }
        // The same command on a working output succeeds.
        const Outcome fine = run_hostile(c.tool, c.args, dir.path(), dir.file("out"));
        EXPECT_EQ(fine.exit_code, c.fine) << c.tool << ": " << fine.err;
        EXPECT_GT(fs::file_size(dir.file("out")), 0u) << c.tool;
    }
}

// A write past the file size limit is a failed write: the tool names the
// file with the system's reason and exits 5, leaving no temporary file.
TEST(ToolOutput, FileSizeLimitIsReportedWithTheFileAndExit5) {
    TempDir dir;
    const std::string stream = shapes_stream(dir);
    const std::string out = dir.file("out");
    fs::create_directory(out);
    const Outcome exported =
        run_hostile("vexalo-lib", {"export", DEMO + "/SHAPES", "-o", dir.file("pictures")},
                    dir.path(), "/dev/null");
    ASSERT_EQ(exported.exit_code, 0) << exported.err;
    std::vector<std::string> pictures;
    for (const auto& entry : fs::directory_iterator(dir.file("pictures")))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path().string());
    std::vector<std::string> build = {"build", "--family", "printshop",  "--scale",
                                      "3x5",   "-o",       out + "/MANY"};
    build.insert(build.end(), pictures.begin(), pictures.end());
    const struct {
        const char* tool;
        std::vector<std::string> args;
        std::string file;  // the file named in the message
    } commands[] = {
        {"vexalo-catalog",
         {"--family", "printshop", DEMO + "/SHAPES", "--output", out + "/shapes.prn"},
         out + "/shapes.prn"},
        {"vexalo-render",
         {"--model", "fx", "-o", out + "/shapes.pdf", stream},
         out + "/shapes.pdf"},
        {"vexalo-lib", build, out + "/MANY.DAT"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.tool);
        const Outcome run = run_hostile(c.tool, c.args, dir.path(), "/dev/null", 4096);
        EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal;
        EXPECT_EQ(run.exit_code, 5) << run.err;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
        for (const auto& entry : fs::directory_iterator(out))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "left " << entry.path();
    }
}

}  // namespace
