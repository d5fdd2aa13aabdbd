/*
 * Times two shell pipelines of the catalogue tool against one plain cat pipeline and judges each
 * by a median ratio. bench_pipes builds the quoted command lines; pairs runs them, prints the
 * spreads and sets the verdict. A run with a nonzero status ends the benchmark, but a missed
 * target does not, so the second comparison still runs.
 */
#include "bench/pipe_bench.h"

#include <cstdio>
#include <vector>

#include "bench/processes.h"
#include "bench/spread.h"

namespace {

// Odd, so the median is a ratio that was measured: position 0.5 * 20 = 10 of the sorted 21, with
// nothing to interpolate.
constexpr int PAIRS = 21;
constexpr double MAX_RATIO = 2.0;

// A shell line as one process, so that both sides pay for the same shell
// and the same reading cat.
std::vector<std::string> shell(const std::string& line) {
    return {"/bin/sh", "-c", line};
}

// Makes text one shell word. Within single quotes only the quote itself is special, so it's
// becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The median ratio of side to cat over alternating pairs; false when a run failed.
bool pairs(const char* title, const std::vector<std::string>& side,
           const std::vector<std::string>& cat, bool* pass) {
    std::vector<double> side_s, cat_s, ratio;
    for (int i = 0; i < PAIRS; ++i) {
        ProcessRun run[2];
        for (int k = 0; k < 2; ++k) {
            // Even rounds start with side and odd ones with cat, so neither always goes first;
            // run[0] is side's result in both orders.
            const int which = (i + k) % 2;
            run[which] = run_process(which == 0 ? side : cat, "/dev/null");
            if (run[which].status != 0) {
                std::fprintf(stderr, "bench: %s failed\n", title);
                return false;
            }
        }
        side_s.push_back(run[0].seconds);
        cat_s.push_back(run[1].seconds);
        ratio.push_back(run[0].seconds / run[1].seconds);
    }
    std::printf("\n%s, %d pairs\n", title, PAIRS);
    print_spread("vexalo-catalog", side_s, 1e3, " ms");
    print_spread("cat", cat_s, 1e3, " ms");
    print_spread("to cat", ratio, 1, " x");
    const double median = spread_of(ratio).median;
    *pass = median <= MAX_RATIO;
    std::printf("%s  median %.2f times cat through the same pipe (target: at most %.1f)\n",
                *pass ? "PASS" : "FAIL", median, MAX_RATIO);
    return true;
}

}  // namespace

bool bench_pipes(const std::string& tool, const std::string& base, const std::string& copy) {
    const std::string catalog = quoted(tool) + " --family printshop " + quoted(base);
    const std::vector<std::string> cat = shell("cat " + quoted(copy) + " | cat >/dev/null");
    bool stdout_ok = false, command_ok = false;
    if (!pairs("Print Shop, Epson FX 80/100+, standard output into a pipe",
               shell(catalog + " --output - | cat >/dev/null"), cat, &stdout_ok))
        return false;
    // The inner quotes keep the shell from acting on the bar, so the tool receives it within its
    // --output argument.
    if (!pairs("Print Shop, Epson FX 80/100+, a |command target",
               shell(catalog + " --output '|cat >/dev/null'"), cat, &command_ok))
        return false;
    return stdout_ok && command_ok;
}
