// Slow and stalled printer targets: how much is held back from them, how a
// waiting write gives way to the keyboard, and how a stall is reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/lpt.h"
#include "port_test.h"

// The time bounds are loose on purpose: they tell a prompt return from a
// wait for a stall limit, on a loaded machine and under the sanitizers too.
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A pattern that shows a byte lost, doubled or out of place.
std::string pattern(size_t n, int seed) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 29 + i / 241 + seed) & 0xFF));
    return s;
}

// A named pipe as the printer: opened for reading by the test, read (when
// read at all) in small slices with pauses between, like a slow printer.
class FifoPrinter {
  public:
    explicit FifoPrinter(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) == 0) fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    ~FifoPrinter() {
        stop();
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    int capacity() const { return fcntl(fd_, F_GETPIPE_SZ); }
    size_t unread() const {
        int n = 0;
        return ioctl(fd_, FIONREAD, &n) == 0 ? static_cast<size_t>(n) : 0;
    }

    void start_reading(size_t slice, int pause_ms) {
        reader_ = std::thread([this, slice, pause_ms] {
            while (!stop_) {
                read_some(slice);
                std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
            }
        });
    }
    // Stops the reading thread and takes what is left.
    const std::string& stop() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0)
            while (read_some(65536) > 0) {
            }
        return bytes_;
    }

  private:
    ssize_t read_some(size_t limit) {
        char buf[65536];
        const ssize_t n = read(fd_, buf, std::min(limit, sizeof buf));
        if (n > 0) bytes_.append(buf, static_cast<size_t>(n));
        return n;
    }

    int fd_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::string bytes_;
};

// The input hook of the tests: says input is waiting from a set time on, and
// notes when it first said so.
std::atomic<long long> key_from_ns{0};
std::atomic<long long> first_yes_ns{0};

long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

bool key_waiting_from_set_time() {
    const long long now = now_ns();
    if (now < key_from_ns) return false;
    long long unset = 0;
    first_yes_ns.compare_exchange_strong(unset, now);
    return true;
}

// The program's input as the tests give it: no descriptor, asked every slice.
class TimedKey : public InputSource {
  public:
    int descriptor() const override { return -1; }
    bool waiting() override { return key_waiting_from_set_time(); }
} timed_key;

class LptSlowTest : public PortTest {
  protected:
    LptSlowTest() : PortTest(250) {}

    static int write(const std::string& bytes) { return lpt_write(0, bytes.data(), bytes.size()); }
};

// More than any pipe holds, so that a target that reads nothing refuses it.
constexpr size_t BEYOND_PIPE = 200000;

TEST_F(LptSlowTest, SlowTargetNeverHasMoreThanTheBoundHeldBackAndGetsEveryByte) {
    const size_t bound = LptLimits{}.queue_bytes;
    FifoPrinter fifo(path("lpt1.fifo"));
    ASSERT_TRUE(fifo.ok());
    ScopedEnv target("VEXALO_LPT1", path("lpt1.fifo").c_str());
    fifo.start_reading(4096, 2);  // about 2 MB/s, slower than the writes
    std::string sent;
    size_t most_queued = 0, times_held_back = 0;
    lpt_begin();
    // Graphics lines with a poll after each, a long run among them once the
    // pipe is full and the target behind.
    for (int line = 0; line < 300; ++line) {
        const std::string bytes = pattern(line == 250 ? 30000 : 700, line);
        EXPECT_EQ(write(bytes), LPT_STATUS_READY);
        sent += bytes;
        if (times_held_back > 0) most_queued = std::max(most_queued, lpt_queued(0));
        lpt_flush();
        times_held_back += lpt_queued(0) > 0;
    }
    auto end_start = Clock::now();
    lpt_end();
    EXPECT_LT(seconds_since(end_start), 3.0) << "the end of the job waits for the bound only";
    EXPECT_GT(times_held_back, 0u) << "the target was slower than the writes";
    EXPECT_LE(most_queued, bound);
    EXPECT_TRUE(fifo.stop() == sent);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptSlowTest, FastReaderOfAPipeGetsLongRunsAgainOnceItCatchesUp) {
    FifoPrinter fifo(path("lpt1.fifo"));
    ASSERT_TRUE(fifo.ok());
    ScopedEnv target("VEXALO_LPT1", path("lpt1.fifo").c_str());
    std::string sent;
    lpt_begin();
    // The pipe is filled while nobody reads, then read empty: the next
    // lines are gathered into a run again instead of being written one by one.
    const std::string fill = pattern(BEYOND_PIPE, 9);
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fifo.start_reading(65536, 1);
    });
    EXPECT_EQ(write(fill), LPT_STATUS_READY);
    reader.join();
    sent += fill;
    while (fifo.unread() > 0 || lpt_queued(0) > 0) lpt_flush();
    const std::string line = pattern(8000, 10);  // over the bound, under a run
    EXPECT_EQ(write(line), LPT_STATUS_READY);
    sent += line;
    EXPECT_EQ(lpt_queued(0), line.size()) << "queued for a run, not offered at once";
    lpt_end();
    EXPECT_TRUE(fifo.stop() == sent);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptSlowTest, PipeToACommandHoldsNoMoreThanItsPipeAheadOfIt) {
    // The command reads nothing for a while; input comes before it does.
    ScopedEnv target("VEXALO_LPT1", "|{ sleep 0.4; cat; } > piped.out");
    LptLimits limits;
    limits.stall_ms = 1500;
    lpt_set_limits(limits);
    wait_set_input(&timed_key);
    key_from_ns = now_ns() + 100'000'000;
    const std::string bytes = pattern(BEYOND_PIPE, 5);
    {
        Job job;
        EXPECT_EQ(write(bytes), LPT_STATUS_TIMEOUT);
        EXPECT_LT(lpt_queued(0), bytes.size() - 4096) << "the pipe took at least a page";
        EXPECT_GT(lpt_queued(0), 0u) << "and the rest waits in the queue";
        wait_set_input(nullptr);
    }
    EXPECT_TRUE(read_file("piped.out") == bytes);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptSlowTest, WaitingInputEndsABlockedWriteWithinASliceAndNothingIsLost) {
    FifoPrinter fifo(path("lpt1.fifo"));  // never read: the printer is off line
    ASSERT_TRUE(fifo.ok());
    ScopedEnv target("VEXALO_LPT1", path("lpt1.fifo").c_str());
    wait_set_input(&timed_key);
    first_yes_ns = 0;
    // Input comes later than a stall would be given up without the hook.
    key_from_ns = now_ns() + 400'000'000;
    const auto start = Clock::now();
    lpt_begin();
    const std::string line = pattern(BEYOND_PIPE, 1);
    EXPECT_EQ(write(line), LPT_STATUS_TIMEOUT);
    const double returned_at = seconds_since(start);
    ASSERT_NE(first_yes_ns.load(), 0);
    EXPECT_GE(returned_at, 0.4);
    EXPECT_LT((now_ns() - first_yes_ns.load()) / 1e9, 0.3) << "returned within a slice";
    EXPECT_TRUE(failures_.empty()) << "the user decides, by pausing and stopping";

    // Further writes before the poll do not wait; every byte is kept.
    const auto again = Clock::now();
    EXPECT_EQ(write(pattern(8000, 2)), LPT_STATUS_TIMEOUT);
    EXPECT_LT(seconds_since(again), 0.3);
    const size_t queued = lpt_queued(0);
    EXPECT_LE(fifo.unread(), static_cast<size_t>(fifo.capacity()));
    EXPECT_EQ(queued + fifo.unread(), BEYOND_PIPE + 8000);

    // The end of the job does not wait on the keyboard: a stall there is
    // given up and reported with what was not printed.
    lpt_end();
    const std::string& printed = fifo.stop();
    EXPECT_TRUE(printed == line.substr(0, printed.size()));
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0], "LPT1: " + path("lpt1.fifo") + ": the printer is not taking data, " +
                                std::to_string(queued) + " bytes not printed");
}

TEST_F(LptSlowTest, WithoutAnInputHookAStalledTargetIsReportedOnceAndDropped) {
    FifoPrinter fifo(path("lpt1.fifo"));
    ASSERT_TRUE(fifo.ok());
    ScopedEnv target("VEXALO_LPT1", path("lpt1.fifo").c_str());
    const auto start = Clock::now();
    {
        Job job;
        EXPECT_EQ(write(pattern(BEYOND_PIPE, 3)), LPT_STATUS_IO_ERROR);
        const double failed_at = seconds_since(start);
        EXPECT_GE(failed_at, 0.25);
        EXPECT_LT(failed_at, 5.0);
        EXPECT_EQ(write(pattern(BEYOND_PIPE, 4)), LPT_STATUS_IO_ERROR);
        EXPECT_EQ(put(0, 'x'), LPT_STATUS_IO_ERROR);
        EXPECT_LT(seconds_since(start), failed_at + 0.5) << "a failed port is not waited for";
    }
    ASSERT_EQ(failures_.size(), 1u);
    const std::string expected =
        "LPT1: " + path("lpt1.fifo") + ": the printer is not taking data, ";
    EXPECT_EQ(failures_[0].substr(0, expected.size()), expected);
    EXPECT_TRUE(failures_[0].ends_with(" bytes not printed")) << failures_[0];
}

TEST_F(LptSlowTest, HurriedJobGivesUpATargetThatTakesNothingAndCountsWhatWasNotPrinted) {
    FifoPrinter fifo(path("lpt1.fifo"));  // never read while the job runs
    ASSERT_TRUE(fifo.ok());
    ScopedEnv target("VEXALO_LPT1", path("lpt1.fifo").c_str());
    wait_set_input(&timed_key);
    key_from_ns = now_ns() + 100'000'000;
    StopToken stop;
    lpt_begin(&stop);
    const std::string first = pattern(BEYOND_PIPE, 7), second = pattern(3000, 8);
    EXPECT_EQ(write(first), LPT_STATUS_TIMEOUT);
    // The user stopped: the keyboard no longer keeps the job waiting.
    wait_set_input(nullptr);
    stop.request();
    const auto hurried = Clock::now();
    EXPECT_EQ(write(second), LPT_STATUS_IO_ERROR);
    EXPECT_LT(seconds_since(hurried), 3.0) << "given up after half a second, not the stall limit";
    EXPECT_EQ(write("end of job"), LPT_STATUS_IO_ERROR);
    lpt_end();
    const std::string& printed = fifo.stop();
    EXPECT_TRUE(printed == first.substr(0, printed.size()));
    ASSERT_EQ(failures_.size(), 1u);
    const size_t not_printed = first.size() + second.size() + 10 - printed.size();
    EXPECT_EQ(failures_[0], "LPT1: " + path("lpt1.fifo") + ": the printer is not taking data, " +
                                std::to_string(not_printed) + " bytes not printed");
}

// The end of a job gives way to waiting input and, called again, goes on
// where it was: a command that ends late gets all its bytes, a target that
// takes nothing is still given up after its patience, reported once.
TEST_F(LptSlowTest, EndOfAJobGivesWayToWaitingInputAndGoesOnWhereItWas) {
    LptLimits limits;
    limits.stall_ms = 1500;
    lpt_set_limits(limits);
    wait_set_input(&timed_key);
    key_from_ns = 0;  // a key waits throughout
    const auto end_job = [](int* gave_way) {
        const auto start = Clock::now();
        while (!lpt_end_until_input() && seconds_since(start) < 10) ++*gave_way;
        return seconds_since(start);
    };

    ScopedEnv command("VEXALO_LPT1", "|cat > piped.out; sleep 0.3");
    const std::string bytes = pattern(20000, 11);
    lpt_begin();
    EXPECT_EQ(write(bytes), LPT_STATUS_READY);
    int gave_way = 0;
    const double ended_in = end_job(&gave_way);
    EXPECT_GT(gave_way, 0);
    EXPECT_LT(ended_in, 1.4) << "the command's end, not its time limit, ended the job";
    EXPECT_TRUE(read_file("piped.out") == bytes);
    EXPECT_TRUE(failures_.empty()) << failures_[0];

    FifoPrinter fifo(path("lpt1.fifo"));  // never read
    ASSERT_TRUE(fifo.ok());
    ScopedEnv stalled("VEXALO_LPT1", path("lpt1.fifo").c_str());
    limits.stall_ms = 300;
    lpt_set_limits(limits);
    lpt_begin();
    EXPECT_EQ(write(pattern(BEYOND_PIPE, 12)), LPT_STATUS_TIMEOUT);
    gave_way = 0;
    EXPECT_LT(end_job(&gave_way), 3.0) << "given up after its patience";
    EXPECT_GT(gave_way, 0);
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find(": the printer is not taking data, "), std::string::npos);
    wait_set_input(nullptr);
}

}  // namespace
