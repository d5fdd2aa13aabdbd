// Linked into every test program: it runs in a fresh folder of its own, so
// that nothing left in the folder the tests are started from (a saved
// VEXALO.CFG choosing another printer, an LPT1.PRN, a help file) reaches a
// test that reads or writes the current directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class OwnFolder : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vexalo-tests-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        owner_ = getpid();
        fs::current_path(folder_);
    }
    // Only by the process that made it: a death test's child that ends
    // through exit() destroys this too, and the folder is still its parent's.
    void TearDown() override {
        if (folder_.empty() || getpid() != owner_) return;
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(folder_, ignored);
        folder_.clear();
    }
    ~OwnFolder() override { TearDown(); }

  private:
    fs::path folder_;
    pid_t owner_ = 0;
};

[[maybe_unused]] ::testing::Environment* const own_folder =
    ::testing::AddGlobalTestEnvironment(new OwnFolder);

}  // namespace
