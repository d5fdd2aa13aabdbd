// Many vexalo-catalog runs at once into one file or named pipe: each takes
// the output for its whole catalogue, so every catalogue arrives whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/print_env.h"
#include "tests/tools/tool_run.h"

namespace {

const std::string SHAPES = std::string(VEXALO_BUILD_DIR) + "/demo/SHAPES";
constexpr int JOBS = 12;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs JOBS catalogues of SHAPES at once into the target; true when all
// ended well.
bool print_at_once(const TempDir& dir, const std::string& target) {
    std::vector<std::thread> runs;
    std::vector<ToolResult> results(JOBS);
    for (int i = 0; i < JOBS; ++i)
        runs.emplace_back([&, i] {
            results[i] =
                run_tool("vexalo-catalog", {"--family", "printshop", SHAPES, "--output", target},
                         dir.path());
        });
    for (std::thread& run : runs) run.join();
    bool all = true;
    for (const ToolResult& r : results) {
        EXPECT_EQ(r.exit_code, 0) << r.err;
        all = all && r.exit_code == 0;
    }
    return all;
}

std::string repeated(const std::string& one, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += one;
    return all;
}

TEST(CatalogLock, RunsAtOnceIntoOneFileOrNamedPipeDeliverWholeCatalogues) {
    TempDir dir;
    ASSERT_EQ(run_tool("vexalo-catalog", {"--family", "printshop", SHAPES, "--output", "one.prn"},
                       dir.path())
                  .exit_code,
              0);
    const std::string one = contents(dir.file("one.prn"));
    ASSERT_GT(one.size(), 10000u);

    ASSERT_TRUE(print_at_once(dir, "all.prn"));
    EXPECT_TRUE(contents(dir.file("all.prn")) == repeated(one, JOBS))
        << "the catalogues in all.prn are cut or mixed";

    const std::string fifo = dir.file("printer.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string received;
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Kept open for writing too, so the reader sees no end between jobs.
    const int keep = open(fifo.c_str(), O_WRONLY);
    fcntl(reader, F_SETFL, 0);
    std::thread read_all([&] {
        char buf[65536];
        for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;) received.append(buf, n);
    });
    const bool printed = print_at_once(dir, fifo);
    close(keep);
    read_all.join();
    close(reader);
    ASSERT_TRUE(printed);
    EXPECT_TRUE(received == repeated(one, JOBS)) << "the catalogues through the pipe are mixed";
}

TEST(CatalogLock, NoWaitFailsAtOnceOnAnOutputAnotherJobHolds) {
    TempDir dir;
    const std::string target = dir.file("held.prn");
    const int held = open(target.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const ToolResult busy =
        run_tool("vexalo-catalog",
                 {"--family", "printshop", SHAPES, "--output", target, "--no-wait"}, dir.path());
    close(held);
    EXPECT_EQ(busy.exit_code, 5);
    EXPECT_NE(busy.err.find("busy"), std::string::npos) << busy.err;
    EXPECT_EQ(contents(target), "");
}

// A catalogue that waits for an output another job holds is stopped by
// Ctrl-C or SIGTERM as any catalogue is (status 130), saying that the output
// was busy and how much of the catalogue was not printed.
TEST(CatalogLock, SignalEndsTheWaitForABusyOutputAsAStop) {
    TempDir dir;
    const std::string target = dir.file("held.prn");
    // Close-on-exec: the tool must not inherit the test's lock.
    const int held = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        const ToolResult stopped =
            run_tool("vexalo-catalog", {"--family", "printshop", SHAPES, "--output", target},
                     dir.path(), "", 300, sig);
        EXPECT_EQ(stopped.exit_code, 130);
        EXPECT_NE(stopped.err.find("held.prn: busy with another job, "), std::string::npos)
            << stopped.err;
        const size_t count = stopped.err.find(" bytes not printed");
        ASSERT_NE(count, std::string::npos) << stopped.err;
        EXPECT_GT(std::atol(stopped.err.substr(stopped.err.rfind(", ", count) + 2).c_str()), 0)
            << stopped.err;
        EXPECT_NE(stopped.err.find("stopped"), std::string::npos) << stopped.err;
    }
    close(held);
    EXPECT_EQ(contents(target), "") << "nothing is written past another job's lock";
}

}  // namespace
