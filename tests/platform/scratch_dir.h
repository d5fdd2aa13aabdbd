// A fresh directory for a test, made the current directory while the test
// runs, and removed afterwards; and ScopedEnv, which the platform tests use
// beside it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/scratch_dir.h"

class ScratchDir : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("vexalo-platform");
        root_ = scratch_->path();
    }
    void TearDown() override { scratch_.reset(); }

    // Creates a file (and its directories) below the scratch directory.
    void make_file(const std::string& rel, const std::string& bytes = "x", mode_t mode = 0644) {
        std::filesystem::path p = root_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        chmod(p.c_str(), mode);
    }
    void make_dir(const std::string& rel) { std::filesystem::create_directories(root_ / rel); }
    std::string read_file(const std::string& rel) const {
        std::ifstream in(root_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string path(const std::string& rel) const { return (root_ / rel).string(); }

    std::filesystem::path root_;

  private:
    std::optional<ScratchWorkFolder> scratch_;
};
