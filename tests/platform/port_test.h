// The fixture of the printer-port tests: a scratch directory, every port's
// target unset, failures collected, and the port limits of the test.
#pragma once

#include <string>
#include <vector>

#include "platform/lpt.h"
#include "scratch_dir.h"

class PortTest : public ScratchDir {
  protected:
    explicit PortTest(int stall_ms = 1500) : stall_ms_(stall_ms) {}

    void SetUp() override {
        ScratchDir::SetUp();
        lpt_set_failure_handler([this](const std::string& m) { failures_.push_back(m); });
        lpt_set_input_waiting(nullptr);
        LptLimits limits;
        limits.stall_ms = stall_ms_;
        lpt_set_limits(limits);
    }
    void TearDown() override {
        lpt_end();
        lpt_set_input_waiting(nullptr);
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
