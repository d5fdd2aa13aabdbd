// The start-up benchmark, as a user sees it: from exec to the last byte of
// the first frame in an 80 x 25 pseudo-terminal, vexalo (on its main menu,
// a saved VEXALO.CFG beside it) alternating with `dialog --msgbox hi 5 20`,
// each first in turn. The frame has ended when the program has written
// nothing more for a while; its last byte's time is the figure. PASS while
// the median of the per-pair ratios is at most 1.0.
// Usage: bench_startup VEXALO WORK-DIRECTORY
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/spread.h"
#include "config/config_file.h"
#include "config/config_rec.h"

namespace {

constexpr int PAIRS = 25;
constexpr int QUIET_MS = 250;  // no output for this long: the frame is complete
constexpr double MAX_RATIO = 1.0;
const char* const DIALOG = "/usr/bin/dialog";

using Clock = std::chrono::steady_clock;

struct Start {
    double seconds = -1;  // exec to the last byte of the first frame
    long bytes = 0;
    long max_rss_kb = 0;
};

[[noreturn]] void exec_child(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("TERM", "xterm", 1);
    execv(argv[0], argv.data());
    _exit(127);
}

// Reads until the terminal stays quiet; the time of the last byte read.
Start first_frame(int master, Clock::time_point started) {
    Start s;
    Clock::time_point last = started;
    char buf[65536];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, QUIET_MS) <= 0) break;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        s.bytes += n;
        last = Clock::now();
    }
    s.seconds = s.bytes > 0 ? std::chrono::duration<double>(last - started).count() : -1;
    return s;
}

Start start_once(const std::vector<std::string>& args) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const Clock::time_point started = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return {};
    if (pid == 0) exec_child(args);
    Start s = first_frame(master, started);
    kill(pid, SIGKILL);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    close(master);
    s.max_rss_kb = usage.ru_maxrss;
    return s;
}

bool prepare(const std::string& dir) {
    mkdir(dir.c_str(), 0755);
    if (chdir(dir.c_str()) != 0) return false;
    config_rec cfg{};
    init_config(&cfg);
    return put_config(&cfg) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_startup VEXALO WORK-DIRECTORY\n");
        return 2;
    }
    const std::string vexalo = argv[1];
    if (access(DIALOG, X_OK) != 0) return std::fprintf(stderr, "dialog is not installed\n"), 1;
    if (!prepare(argv[2]))
        return std::fprintf(stderr, "cannot write VEXALO.CFG in %s\n", argv[2]), 1;
    // The program's own paths, not the caller's: no port target runs.
    for (const char* port : {"VEXALO_LPT1", "VEXALO_LPT2", "VEXALO_LPT3"}) setenv(port, "", 1);

    const std::vector<std::string> sides[2] = {{vexalo}, {DIALOG, "--msgbox", "hi", "5", "20"}};
    std::vector<double> seconds[2], ratio;
    long bytes[2] = {}, rss[2] = {};
    for (int pair = 0; pair < PAIRS; ++pair) {
        Start run[2];
        for (int k = 0; k < 2; ++k) {
            const int side = (pair + k) % 2;
            run[side] = start_once(sides[side]);
            if (run[side].seconds < 0)
                return std::fprintf(stderr, "%s wrote nothing\n", sides[side][0].c_str()), 1;
        }
        for (int side = 0; side < 2; ++side) {
            seconds[side].push_back(run[side].seconds);
            bytes[side] = run[side].bytes;
            rss[side] = std::max(rss[side], run[side].max_rss_kb);
        }
        ratio.push_back(run[0].seconds / run[1].seconds);
    }

    std::printf("\nvexalo start-up: exec to the last byte of the first frame, 80 x 25, %d pairs\n",
                PAIRS);
    print_spread("vexalo", seconds[0], 1e3, " ms");
    print_spread("dialog", seconds[1], 1e3, " ms");
    print_spread("ratio", ratio, 1, " x");
    std::printf(
        "  first frame    %ld bytes and %.1f MB peak for vexalo, %ld and %.1f MB for dialog\n",
        bytes[0], rss[0] / 1024.0, bytes[1], rss[1] / 1024.0);
    const double median = spread_of(ratio).median;
    const bool pass = median <= MAX_RATIO;
    std::printf("%s  start-up %.2f times dialog's (target: at most %.1f)\n", pass ? "PASS" : "FAIL",
                median, MAX_RATIO);
    return pass ? 0 : 1;
}
