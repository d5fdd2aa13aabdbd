// Vexalo as a new user meets it, for the end-to-end tests of the printing,
// configuration and shell screens: a folder of its own for each test, the
// program started there with the shipped help and printer files and past the
// first start's message to the menu, and the quit.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/scratch_dir.h"

namespace e2e {

namespace fs = std::filesystem;

using EnvList = std::vector<std::pair<std::string, std::string>>;

// A whole file's bytes ("" when it is missing).
inline std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class VexaloSession : public testing::Test {
  protected:
    // The program in the test's folder, on the menu. The ports go to their
    // LPTn.PRN files there and no COMSPEC is inherited, unless env says so.
    std::unique_ptr<Terminal> start(const EnvList& env = {}) {
        Options options;
        options.cwd = dir_.string();
        options.env = {{"VEXALO_DATA_DIR", VEXALO_BUILD_DIR "/share/vexalo"},
                       {"VEXALO_LPT1", ""},
                       {"VEXALO_LPT2", ""},
                       {"VEXALO_LPT3", ""},
                       {"COMSPEC", ""}};
        options.env.insert(options.env.end(), env.begin(), env.end());
        options.file_size_limit = file_size_limit_;
        auto t = std::make_unique<Terminal>(bin("vexalo"), options);
        const bool first_start = !fs::exists(dir_ / "VEXALO.CFG");
        if (first_start) {
            EXPECT_TRUE(t->wait_text("Configuration file not found"));
            t->ch(' ');
        }
        EXPECT_TRUE(t->wait_text("[ Select Processing Option ]"));
        return t;
    }

    // Alt-X and Y; answers the save question with save_answer when it is
    // asked ('\0': it must not be asked). The program ends with code 0.
    void quit(Terminal& t, char save_answer) {
        t.alt('x');
        ASSERT_TRUE(t.wait_text("Quit Vexalo, are you sure?"));
        t.ch('y');
        if (save_answer) {
            ASSERT_TRUE(t.wait_text("Do you want to save your configuration changes?"));
            t.ch(static_cast<unsigned char>(save_answer));
        }
        ASSERT_TRUE(t.wait_exit());
        EXPECT_EQ(t.exit_code(), 0);
    }

    long file_size_limit_ = -1;  // for the programs start() runs next
    const ScratchFolder scratch_{"vexalo-e2e"};
    const fs::path dir_ = scratch_.path();
};

}  // namespace e2e
