// A file target is locked for the whole job: a job that finds it held by
// another waits (longer than any stall, since nothing is stalled) and never
// interleaves with it; told not to wait, it fails at once as busy; hurried,
// it gives up and says the target was busy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/lpt.h"
#include "port_test.h"

namespace {

using Clock = std::chrono::steady_clock;

// Another job's hold on the file: its own bytes, written under its lock.
class OtherJob {
  public:
    explicit OtherJob(const std::string& path)
        : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {
        EXPECT_EQ(flock(fd_, LOCK_EX), 0);
        EXPECT_EQ(write(fd_, "other job\n", 10), 10);
    }
    ~OtherJob() { release(); }
    void release() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

class LptLock : public PortTest {
  protected:
    LptLock() : PortTest(100) {}  // a stall would be given up at once
    void TearDown() override {
        lpt_set_wait_when_busy(true);
        PortTest::TearDown();
    }
    ScopedEnv target_{"VEXALO_LPT1", "held.prn"};
    const std::string catalogue_ = std::string(20001, 'c');
};

TEST_F(LptLock, AJobWaitsForTheOtherJobsLockAndFollowsItWhole) {
    OtherJob other(path("held.prn"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.release();
    });
    const auto start = Clock::now();
    {
        Job job;
        EXPECT_EQ(lpt_write(0, catalogue_.data(), catalogue_.size()), LPT_STATUS_READY);
    }
    release.join();
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(350));
    EXPECT_TRUE(failures_.empty()) << failures_.front();
    EXPECT_EQ(read_file("held.prn"), "other job\n" + catalogue_);
}

TEST_F(LptLock, WithoutWaitingABusyTargetFailsAtOnce) {
    lpt_set_wait_when_busy(false);
    OtherJob other(path("held.prn"));
    const auto start = Clock::now();
    {
        Job job;
        EXPECT_EQ(lpt_write(0, catalogue_.data(), catalogue_.size()), LPT_STATUS_IO_ERROR);
    }
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(failures_, std::vector<std::string>{
                             "LPT1: cannot open held.prn: busy: another job is printing to it"});
    EXPECT_EQ(read_file("held.prn"), "other job\n");
}

TEST_F(LptLock, AHurriedJobGivesUpAndSaysTheTargetWasBusy) {
    OtherJob other(path("held.prn"));
    StopToken stop;
    std::thread hurry([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request();
    });
    {
        LptJob job(&stop);
        lpt_write(0, catalogue_.data(), catalogue_.size());
    }
    hurry.join();
    EXPECT_EQ(failures_, std::vector<std::string>{
                             "LPT1: held.prn: busy with another job, 20001 bytes not printed"});
    EXPECT_EQ(read_file("held.prn"), "other job\n");
}

// The program with a screen says why nothing prints: with input registered,
// the start of the wait for another job's lock makes the port's waits give
// way, once, until the screen has asked; then they wait for the lock.
TEST_F(LptLock, WithAKeyboardTheLockWaitGivesWayToTheScreenWhenItStarts) {
    struct NoKeys : InputSource {
        int descriptor() const override { return -1; }
        bool waiting() override { return false; }
    } keyboard;
    wait_set_input(&keyboard);
    auto other = std::make_unique<OtherJob>(path("held.prn"));
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        other->release();
    });
    const std::string run(300000, 'r');  // more than a file's run: offered at once
    lpt_begin();
    const auto start = Clock::now();
    EXPECT_EQ(lpt_write(0, run.data(), run.size()), LPT_STATUS_TIMEOUT);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(400)) << "gave way at once";
    EXPECT_TRUE(lpt_held_elsewhere(0));
    EXPECT_NE(lpt_write(0, run.data(), run.size()), LPT_STATUS_IO_ERROR);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(500)) << "waited for the lock";
    release.join();
    EXPECT_TRUE(lpt_end_until_input());
    EXPECT_FALSE(lpt_held_elsewhere(0));
    EXPECT_EQ(read_file("held.prn"), "other job\n" + run + run);

    // The end of a job gives way when the wait starts; once the lock is had
    // the file takes the rest at once and the job ends.
    other = std::make_unique<OtherJob>(path("held.prn"));
    release = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->release();
    });
    lpt_begin();
    EXPECT_EQ(lpt_write(0, catalogue_.data(), catalogue_.size()), LPT_STATUS_READY);
    std::vector<bool> seen;
    while (!lpt_end_until_input() && seen.size() < 10) seen.push_back(lpt_held_elsewhere(0));
    release.join();
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_TRUE(failures_.empty()) << failures_.front();
    EXPECT_TRUE(read_file("held.prn").ends_with("other job\n" + catalogue_));
    wait_set_input(nullptr);
}

}  // namespace
