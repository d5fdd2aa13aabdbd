// Scratch folders for the tests and the fuzz targets: a fresh folder below
// the temporary directory that goes, with all it holds, when its owner does,
// and a scope that makes a folder the current directory and then goes back.
// Header-only, so that a suite or fuzz target that does not link the test
// support library can use it too.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ScratchFolder {
  public:
    // The prefix names the folder, so that one left behind says whose it was.
    explicit ScratchFolder(const std::string& prefix = "vexalo-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// The folder is the current directory for as long as this lives. The one
// before is kept by its absolute path, so the way back holds even when the
// scope went on into a folder that is gone meanwhile.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder) {
        std::error_code failed;
        home_ = std::filesystem::current_path(failed);
        if (!failed) std::filesystem::current_path(folder, failed);
        if (failed) std::abort();
    }
    ~InFolder() {
        std::error_code failed;
        std::filesystem::current_path(home_, failed);
        if (failed) std::abort();
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path home_;
};

// A scratch folder that is the current directory for as long as it lives.
class ScratchWorkFolder : public ScratchFolder {
  public:
    explicit ScratchWorkFolder(const std::string& prefix = "vexalo-test")
        : ScratchFolder(prefix), inside_(path()) {}

  private:
    InFolder inside_;  // left before the folder is removed
};
