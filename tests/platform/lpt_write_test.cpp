// Runs of bytes through lpt_write: the same stream, jobs, waits and failure
// reports as the bytes sent one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lpt.h"
#include "port_test.h"

namespace {

// Sends whole runs of bytes with lpt_write, and single bytes with put, then checks the returned
// status, the bytes that reach the target and the failure texts the fixture collects. Calls that
// belong together sit in a Job scope whose end calls lpt_end, and the results are examined only
// after that. A port's target comes from its environment variable, set before the job begins, or
// else is a file such as LPT1.PRN in the scratch directory.
class LptWriteTest : public PortTest {
  protected:
    static int write(int port, const std::string& bytes) {
        return lpt_write(port, bytes.data(), bytes.size());
    }
};

// A pattern that shows a byte lost, doubled or out of place.
std::string pattern(size_t n, int seed) {
    std::string s;
    // The i / 251 term is needed because i * 31 alone repeats every 256 bytes: with seed 1, byte 0
    // is 1 and byte 256 is 2.
    for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 31 + i / 251 + seed) & 0xFF));
    return s;
}

TEST_F(LptWriteTest, RunsAndSingleBytesArriveInOrderOnEachPortsTarget) {
    // A pipe that reads slowly: the large run has to wait for it.
    ScopedEnv pipe("VEXALO_LPT3", "|{ sleep 0.2; cat; } > piped.out");
    const std::string small = pattern(300, 1), large = pattern(300000, 2);
    {
        Job job;
        EXPECT_EQ(write(0, small), LPT_STATUS_READY);
        EXPECT_EQ(put(0, '|'), LPT_STATUS_READY);
        EXPECT_EQ(write(2, large), LPT_STATUS_READY);
        write(0, large);
        put(2, '|');
        write(2, small);
        EXPECT_EQ(lpt_write(1, "", 0), LPT_STATUS_READY);  // an empty run opens nothing
    }
    EXPECT_EQ(read_file("LPT1.PRN"), small + "|" + large);
    EXPECT_EQ(read_file("piped.out"), large + "|" + small);
    EXPECT_FALSE(std::filesystem::exists(root_ / "LPT2.PRN"));
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptWriteTest, FailureNamesTheRightPortOnceAndTheRestOfTheOperationIsDropped) {
    const struct {
        int port;
        const char* var;
        const char* message;
    } cases[] = {
        {0, "VEXALO_LPT1", "LPT1: cannot open /nonexistent-dir/lp: No such file or directory"},
        {1, "VEXALO_LPT2", "LPT2: cannot open /nonexistent-dir/lp: No such file or directory"},
        {2, "VEXALO_LPT3", "LPT3: cannot open /nonexistent-dir/lp: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.var);
        failures_.clear();
        ScopedEnv target(c.var, "/nonexistent-dir/lp");
        {
            Job job;
            EXPECT_EQ(write(c.port, "abc"), LPT_STATUS_IO_ERROR);
            EXPECT_EQ(write(c.port, pattern(100000, 3)), LPT_STATUS_IO_ERROR);
            // An empty run is ready on an untouched port, but after a failure in the same job it
            // returns the error too.
            EXPECT_EQ(lpt_write(c.port, "", 0), LPT_STATUS_IO_ERROR);
            EXPECT_EQ(put(c.port, 'x'), LPT_STATUS_IO_ERROR);
        }
        EXPECT_EQ(failures_, std::vector<std::string>{c.message});
    }
    EXPECT_EQ(write(3, "abc"), LPT_STATUS_IO_ERROR);
    EXPECT_EQ(write(-1, "abc"), LPT_STATUS_IO_ERROR);
}

TEST_F(LptWriteTest, CommandThatStopsReadingMidRunIsReportedOnce) {
    ScopedEnv target("VEXALO_LPT2", "|head -c 1000 > /dev/null");
    {
        Job job;
        // A million bytes are far more than head takes and the pipe holds, so some write meets the
        // closed end. Which one depends on timing, so the statuses are not compared.
        for (int i = 0; i < 20; ++i) write(1, pattern(50000, i));
    }
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_EQ(failures_[0], "LPT2: |head -c 1000 > /dev/null: the command ended early");
}

}  // namespace
