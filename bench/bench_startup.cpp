// The start-up benchmark, as a user sees it: from exec to the last byte of
// the first frame in an 80 x 25 pseudo-terminal, vexalo (on its main menu,
// a saved VEXALO.CFG beside it) alternating with `dialog --msgbox hi 5 20`,
// each first in turn, both in the same UTF-8 locale. The frame has ended
// when the program has written nothing more for a while; its last byte's
// time is the figure. Other processes on a busy machine make a start wait
// for a processor, which says nothing of the program: the time the program
// spent waiting so (its run-queue wait, from /proc/PID/schedstat) is taken
// off its figure, which on an idle machine is the plain time. Both are
// printed, with the load. PASS while the median of the per-pair ratios is
// at most 1.0.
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
#include <cstdlib>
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
    double waited = 0;    // of which waiting for a processor
    long bytes = 0;
    long max_rss_kb = 0;
};

// The seconds the process has waited on a run queue, -1 when unknown.
double run_queue_wait(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/schedstat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return -1;
    unsigned long long running = 0, waiting = 0;
    const bool ok = std::fscanf(f, "%llu %llu", &running, &waiting) == 2;
    std::fclose(f);
    return ok ? static_cast<double>(waiting) / 1e9 : -1;
}

[[noreturn]] void exec_child(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("TERM", "xterm", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    execv(argv[0], argv.data());
    _exit(127);
}

// Reads until the terminal stays quiet; the time of the last byte read, and
// how long the program had waited for a processor by then.
Start first_frame(int master, pid_t pid, Clock::time_point started) {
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
        s.waited = std::max(0.0, run_queue_wait(pid));
    }
    s.seconds = s.bytes > 0 ? std::chrono::duration<double>(last - started).count() : -1;
    return s;
}

double load_average() {
    double load = -1;
    return getloadavg(&load, 1) == 1 ? load : -1;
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
    Start s = first_frame(master, pid, started);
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
    const double load_before = load_average();
    std::vector<double> seconds[2], ratio, busy[2], busy_ratio;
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
            busy[side].push_back(std::max(1e-6, run[side].seconds - run[side].waited));
            bytes[side] = run[side].bytes;
            rss[side] = std::max(rss[side], run[side].max_rss_kb);
        }
        ratio.push_back(run[0].seconds / run[1].seconds);
        busy_ratio.push_back(busy[0].back() / busy[1].back());
    }

    std::printf("\nvexalo start-up: exec to the last byte of the first frame, 80 x 25, %d pairs\n",
                PAIRS);
    std::printf("  load average   %.1f before, %.1f after, on %ld processors\n", load_before,
                load_average(), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("  as measured:\n");
    print_pairs("vexalo", seconds[0], "dialog", seconds[1], ratio, 1e3, " ms");
    std::printf("  less the time each waited for a processor (the figure judged):\n");
    const double median = print_pairs("vexalo", busy[0], "dialog", busy[1], busy_ratio, 1e3, " ms");
    std::printf(
        "  first frame    %ld bytes and %.1f MB peak for vexalo, %ld and %.1f MB for dialog\n",
        bytes[0], rss[0] / 1024.0, bytes[1], rss[1] / 1024.0);
    const bool pass = median <= MAX_RATIO;
    std::printf("%s  start-up %.2f times dialog's (target: at most %.1f)\n", pass ? "PASS" : "FAIL",
                median, MAX_RATIO);
    return pass ? 0 : 1;
}
