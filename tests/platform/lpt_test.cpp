/*
 * These tests drive the printer-port functions through the port fixture and then look at the
 * files, pipes and commands that received the bytes. A test points a port at a target through its
 * environment variable, brackets its writes between lpt_begin and lpt_end, and reads the result
 * back only after the job has ended. Failures reach the fixture's handler as text, so a test can
 * check both the wording and how often a port was reported. Bytes go in by single writes or by
 * reserving room and committing part of it, and both ways must share one order.
 */
#include "platform/lpt.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/lpt_sink.h"
#include "port_test.h"

namespace {

class LptTest : public PortTest {
  protected:
    void print(int port, const std::string& bytes) {
        Job job;
        // One write per byte, all inside a single Job, so a whole call to print is one operation
        // to the port. The Job's destructor ends it before print returns.
        for (unsigned char c : bytes) put(port, c);
    }

    static std::string all_byte_values() {
        std::string s;
        // Built by push_back because the string starts with a zero byte, which would end a C
        // string at once.
        for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
        return s;
    }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(LptTest, UnsetTargetsAreFilesInTheCurrentDirectoryAppendedAcrossOperations) {
    EXPECT_EQ(lpt_target(0), "LPT1.PRN");
    EXPECT_EQ(lpt_target(2), "LPT3.PRN");
    EXPECT_EQ(lpt_target(3), "");
    print(0, "\x1b@first\r\n");
    // The explicit length keeps the leading zero byte. The expected file is then 9 bytes of the
    // first print plus these 4, which makes 13.
    print(0, std::string("\x00\x0a\x0d\x1a", 4));
    EXPECT_EQ(read_file("LPT1.PRN"), std::string("\x1b@first\r\n\x00\x0a\x0d\x1a", 13));
    EXPECT_FALSE(std::filesystem::exists(root_ / "LPT2.PRN"));
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptTest, PathTargetIsAppendedToWithEveryByteValueInOrder) {
    make_file("printer.out", "before|");
    ScopedEnv target("VEXALO_LPT2", path("printer.out").c_str());
    lpt_begin();
    for (unsigned char c : all_byte_values()) EXPECT_EQ(put(1, c), LPT_STATUS_READY);
    lpt_flush();
    lpt_end();
    EXPECT_EQ(read_file("printer.out"), "before|" + all_byte_values());
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptTest, PipeTargetGetsOneJobPerOperationWithItsBytesInOrder) {
    // Each job the command receives is wrapped in brackets in jobs.txt.
    ScopedEnv target("VEXALO_LPT3", "|{ printf '['; cat; printf ']'; } >> jobs.txt");
    std::string big;
    // Each block of 256 bytes runs through all byte values but starts one higher than the block
    // before: i = 0 gives 0 and i = 256 gives 1. A lost or swapped block therefore shows in the
    // comparison.
    for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
    print(2, "AB");
    print(2, all_byte_values());
    print(2, big);  // more than the queue holds: the puts wait for the command
    // Read straight after the last print, with no waiting here, so ending a job must wait until
    // the command has finished with its bytes.
    EXPECT_EQ(read_file("jobs.txt"), "[AB][" + all_byte_values() + "][" + big + "]");
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptTest, UnusablePortsAreReportedOncePerOperationAndPrintingGoesOn) {
    struct Case {
        const char* target;
        size_t bytes;
        // Only the beginning of the reported text, compared over this string's length, so a case
        // may leave out an ending such as the shell's own words.
        const char* message;
    } cases[] = {
        {"/nonexistent-dir/lp", 3,
         "LPT1: cannot open /nonexistent-dir/lp: No such file or directory"},
        {"/dev/vexalo-no-such-printer", 3,
         "LPT1: cannot open /dev/vexalo-no-such-printer: No such file or directory"},
        {"|true", 100000, "LPT1: |true: the command ended early"},
        {"|true", 10, "LPT1: |true: the command ended early"},
        {"|exit 3", 100000, "LPT1: |exit 3: the command ended early (exit status 3)"},
        {"|cat >/dev/null; echo 'no such queue' >&2; exit 4", 10,
         "LPT1: |cat >/dev/null; echo 'no such queue' >&2; exit 4: the command failed (exit "
         "status 4): no such queue"},
        {"|no-such-vexalo-command", 10, "LPT1: |no-such-vexalo-command: the command"},
        {"|cat >/dev/null; kill -9 $$", 10,
         "LPT1: |cat >/dev/null; kill -9 $$: the command failed (killed by SIGKILL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        failures_.clear();
        ScopedEnv target("VEXALO_LPT1", c.target);
        auto start = std::chrono::steady_clock::now();
        // The large cases fill up a command that has stopped reading, the small ones may fit
        // before anyone notices; both must give exactly one report.
        print(0, std::string(c.bytes, 'x'));
        ASSERT_EQ(failures_.size(), 1u);
        EXPECT_EQ(failures_[0].substr(0, strlen(c.message)), c.message);
        EXPECT_LT(seconds_since(start), 3.0);
        // The next operation is reported afresh.
        print(0, "y");
        EXPECT_EQ(failures_.size(), 2u);
    }
    // A missing name below /dev must not be created as an ordinary file.
    EXPECT_FALSE(std::filesystem::exists("/dev/vexalo-no-such-printer"));
}

TEST_F(LptTest, NamedPipeThatNothingReadsIsReportedAsSuch) {
    ASSERT_EQ(mkfifo(path("lpt1.fifo").c_str(), 0600), 0);
    ScopedEnv target("VEXALO_LPT1", path("lpt1.fifo").c_str());
    print(0, "x");
    EXPECT_EQ(failures_, std::vector<std::string>{"LPT1: cannot open " + path("lpt1.fifo") +
                                                  ": nothing reads this named pipe"});
}

// Bytes built in the queue itself: none before the job opened its target
// (a job without bytes opens nothing), and a flush between room and commit
// keeps them in order.
TEST_F(LptTest, RunsBuiltInPlaceArriveInOrderAfterTheFirstWrite) {
    ScopedEnv target("VEXALO_LPT2", path("inplace.out").c_str());
    {
        Job job;
        // No byte has been written in this job yet, so there is no open target to build in, and
        // asking for room must not open one.
        EXPECT_EQ(lpt_reserve(1, 64), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(root_ / "inplace.out"));
    {
        Job job;
        EXPECT_EQ(put(1, 'a'), LPT_STATUS_READY);
        // The empty piece commits zero bytes, which must neither fail nor disturb its neighbours:
        // a, bc, defg and h give abcdefgh.
        for (const char* piece : {"bc", "", "defg"}) {
            char* room = lpt_reserve(1, 64);
            ASSERT_NE(room, nullptr);
            std::memcpy(room, piece, std::strlen(piece));
            lpt_flush();
            EXPECT_EQ(lpt_commit(1, std::strlen(piece)), LPT_STATUS_READY);
        }
        EXPECT_EQ(put(1, 'h'), LPT_STATUS_READY);
    }
    EXPECT_EQ(read_file("inplace.out"), "abcdefgh");
    EXPECT_TRUE(failures_.empty());
}

TEST_F(LptTest, FailedPortReportsAnErrorStatus) {
    ScopedEnv target("VEXALO_LPT1", "/nonexistent-dir/lp");
    Job job;
    EXPECT_EQ(put(0, 'a'), LPT_STATUS_IO_ERROR);
    EXPECT_EQ(put(0, 'b'), LPT_STATUS_IO_ERROR);
    // Numbers outside the three ports give the same status but add no report, so the count below
    // stays at the one for port 0.
    EXPECT_EQ(put(5, 'c'), LPT_STATUS_IO_ERROR);
    EXPECT_EQ(put(-1, 'c'), LPT_STATUS_IO_ERROR);
    EXPECT_EQ(lpt_reserve(0, 8), nullptr) << "a failed port takes nothing in place";
    EXPECT_EQ(lpt_reserve(5, 8), nullptr);
    EXPECT_EQ(failures_.size(), 1u);
}

// The sink a catalogue writes to: the port's job lasts from the sink to its
// finish, and the runs it builds in place keep their order among the writes.
TEST_F(LptTest, PortSinkIsOneJobFromItsStartToItsFinish) {
    ScopedEnv target("VEXALO_LPT1", "|cat > sink.out");
    StopToken stop;
    LptSink sink(0, stop);
    sink.write("ab", 2);
    char* room = sink.reserve(8);
    ASSERT_NE(room, nullptr) << "an open port takes a run in place";
    // Four bytes are put in the room but only two are committed, so XX must not reach the command.
    std::memcpy(room, "cdXX", 4);
    sink.commit(2);
    sink.write("e", 1);
    sink.flush();
    sink.finish();
    EXPECT_EQ(read_file("sink.out"), "abcde") << "the job's end waits for the command";
    sink.finish();  // once only: a second finish ends no later job
    EXPECT_TRUE(failures_.empty());
}

TEST(PortName, NamesOnlyTheThreePorts) {
    EXPECT_STREQ(lpt_port_name(0), "LPT1");
    EXPECT_STREQ(lpt_port_name(1), "LPT2");
    EXPECT_STREQ(lpt_port_name(2), "LPT3");
    EXPECT_EQ(lpt_port_name(3), nullptr);
    EXPECT_EQ(lpt_port_name(-1), nullptr);
}

}  // namespace
