// The one wait: a port's descriptor and the program's input, whichever comes
// first.
#include "platform/event_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A pipe as the terminal: its bytes are "keys" once the test says they mean one.
class PipeInput : public InputSource {
  public:
    PipeInput() {
        if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~PipeInput() override {
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    int descriptor() const override { return fds_[0]; }
    bool waiting() override {
        ++asked;
        return keys_mean_something;
    }
    void type() const { (void)!write(fds_[1], "k", 1); }
    void hang_up() {
        close(fds_[1]);
        fds_[1] = -1;
    }

    std::atomic<bool> keys_mean_something{true};
    int asked = 0;

  private:
    int fds_[2];
};

class EventWait : public ::testing::Test {
  protected:
    void TearDown() override { wait_set_input(nullptr); }
};

TEST_F(EventWait, InputEndsALongWaitAtOnceAndAPortThatIsReadyToo) {
    PipeInput input;
    wait_set_input(&input);
    input.keys_mean_something = false;  // until a key comes
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        input.keys_mean_something = true;
        input.type();
    });
    const auto start = Clock::now();
    EXPECT_EQ(wait_for(nullptr, 0, 5000), Woken::input);
    EXPECT_LT(seconds_since(start), 2.0) << "the key, not the time, ended the wait";
    typist.join();

    // A writable port is ready; a key already waiting wins before any poll.
    int port[2];
    ASSERT_EQ(pipe(port), 0);
    pollfd w{port[1], POLLOUT, 0};
    EXPECT_EQ(wait_for(&w, 1, 5000), Woken::input);
    input.keys_mean_something = false;
    EXPECT_EQ(wait_for(&w, 1, 5000), Woken::ready);
    EXPECT_TRUE(w.revents & POLLOUT);
    close(port[0]);
    close(port[1]);
}

TEST_F(EventWait, InputThatMeansNothingDoesNotMakeTheWaitSpin) {
    PipeInput input;
    input.keys_mean_something = false;
    input.hang_up();  // readable for ever, and nothing to read
    wait_set_input(&input);
    const auto start = Clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wait_for(nullptr, 0, 40), Woken::timeout);
    EXPECT_GE(seconds_since(start), 0.18) << "each wait took its time";
    EXPECT_LE(input.asked, 20);
}

TEST_F(EventWait, WithoutInputOnlyThePortsAndTheTimeCount) {
    EXPECT_FALSE(wait_has_input());
    const auto start = Clock::now();
    EXPECT_EQ(wait_for(nullptr, 0, 50), Woken::timeout);
    EXPECT_GE(seconds_since(start), 0.04);
}

// The end of a job leaves keys it does not want waiting: they must not end
// each of its waits at once (it would spin), but a key typed while none
// waits still ends one at once.
TEST_F(EventWait, WaitingInputEndsAnArrivingWaitOnlyAtItsEndAndNewInputAtOnce) {
    PipeInput input;
    wait_set_input(&input);
    input.type();
    auto start = Clock::now();
    EXPECT_EQ(wait_for(nullptr, 0, 100, InputWake::arriving), Woken::input);
    EXPECT_GE(seconds_since(start), 0.09) << "the waiting key did not cut the wait short";

    PipeInput quiet;  // nothing typed yet
    wait_set_input(&quiet);
    quiet.keys_mean_something = false;
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        quiet.keys_mean_something = true;
        quiet.type();
    });
    start = Clock::now();
    EXPECT_EQ(wait_for(nullptr, 0, 5000, InputWake::arriving), Woken::input);
    EXPECT_LT(seconds_since(start), 2.0) << "the new key ended the wait";
    typist.join();

    start = Clock::now();
    EXPECT_EQ(wait_for(nullptr, 0, 60, InputWake::none), Woken::timeout);
    EXPECT_GE(seconds_since(start), 0.05) << "input plays no part";
}

}  // namespace
