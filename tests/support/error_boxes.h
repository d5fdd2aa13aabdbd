// For tests of code that reports through the kit's error box: a headless kit
// whose backend notes the message of every error box it is asked to wait
// on, and a scratch folder made the current directory for the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/werror.h"
#include "platform/user_message.h"
#include "tests/support/scratch_dir.h"

class ErrorBoxBackend : public HeadlessBackend {
  public:
    // The messages of the boxes shown, in order, each once.
    std::vector<std::string> messages;

    // True when text was on the screen while some key was waited for.
    bool seen(const std::string& text) const {
        for (const std::string& screen : screens_)
            if (screen.find(text) != std::string::npos) return true;
        return false;
    }

    InputEvent read_input(int timeout_ms) override {
        if (timeout_ms != 0) {
            std::string screen;
            for (int row = 0; row < 25; ++row) screen += screen_text(row) + "\n";
            screens_.push_back(screen);
        }
        const std::string shown = box_message();
        if (!shown.empty() && !waiting_in_box_) messages.push_back(shown);
        waiting_in_box_ = !shown.empty();
        InputEvent event = HeadlessBackend::read_input(timeout_ms);
        if (event.kind != InputEvent::NONE) waiting_in_box_ = false;
        return event;
    }

  private:
    // The text on the row below a "[ Error ]" title, without its border.
    static std::string box_message() {
        for (int row = 0; row + 1 < 25; ++row) {
            if (screen_text(row).find("[ Error ]") == std::string::npos) continue;
            std::string text = screen_text(row + 1);
            const auto first = text.find_first_not_of(" \xB3");
            const auto last = text.find_last_not_of(" \xB3");
            return first == std::string::npos ? "" : text.substr(first, last - first + 1);
        }
        return "";
    }

    bool waiting_in_box_ = false;
    std::vector<std::string> screens_;
};

// A headless kit on an ErrorBoxBackend, in a fresh current directory that
// is removed afterwards.
class ScratchFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace();
        folder_ = scratch_->path();
        kit_set_backend(&boxes);
        set_message_handler(wperror);
    }
    void TearDown() override {
        set_message_handler(nullptr);
        scratch_.reset();
    }

    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    ErrorBoxBackend boxes;  // outlives the kit that is pointed at it
    HeadlessKit kit;
    std::filesystem::path folder_;

  private:
    std::optional<ScratchWorkFolder> scratch_;
};
