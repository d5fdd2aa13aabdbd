// The fixture of the printer-port tests: a scratch directory, every port's
// target unset, failures collected, and the port limits of the test.
#pragma once

#include <string>
#include <vector>

#include "platform/event_wait.h"
#include "platform/lpt.h"
#include "scratch_dir.h"

class PortTest : public ScratchDir {
  protected:
    // A job as a scope, as the printer channel's guard holds one.
    struct Job {
        Job() { lpt_begin(); }
        ~Job() { lpt_end(); }
    };
    // One byte, as the printing code never sends it but a test may.
    static int put(int port, unsigned char byte) { return lpt_write(port, &byte, 1); }

    explicit PortTest(int stall_ms = 1500) : stall_ms_(stall_ms) {}

    void SetUp() override {
        ScratchDir::SetUp();
        lpt_set_failure_handler([this](const LptFailure& f) { failures_.push_back(f.text()); });
        wait_set_input(nullptr);
        LptLimits limits;
        limits.stall_ms = stall_ms_;
        lpt_set_limits(limits);
    }
    void TearDown() override {
        lpt_end();
        wait_set_input(nullptr);
        lpt_set_failure_handler(nullptr);
        lpt_set_limits(LptLimits{});
        ScratchDir::TearDown();
    }

    std::vector<std::string> failures_;
    ScopedEnv lpt1_{"VEXALO_LPT1", nullptr};
    ScopedEnv lpt2_{"VEXALO_LPT2", nullptr};
    ScopedEnv lpt3_{"VEXALO_LPT3", nullptr};

  private:
    int stall_ms_;
};
