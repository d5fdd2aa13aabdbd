#include "base/data_directories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/scratch_dir.h"

namespace {

// The suite runs from build/bin, so the folder beside its own is the build
// tree's share/vexalo, where the build puts the shipped files.
TEST(DataDirectories, BesideTheProgramThenConfiguredUnlessTheEnvironmentChooses) {
    const std::string beside =
        std::filesystem::weakly_canonical(VEXALO_BUILD_DIR "/share/vexalo").string();
    {
        ScopedEnv unset("VEXALO_DATA_DIR", nullptr);
        const std::vector<std::string> dirs = data_directories();
        ASSERT_EQ(dirs.size(), 2u);
        EXPECT_EQ(std::filesystem::weakly_canonical(dirs[0]).string(), beside);
        EXPECT_EQ(dirs[1], VEXALO_DATADIR);
    }
    {
        ScopedEnv empty("VEXALO_DATA_DIR", "");
        EXPECT_EQ(data_directories().size(), 2u) << "an empty value counts as unset";
    }
    ScopedEnv chosen("VEXALO_DATA_DIR", "/somewhere/data");
    EXPECT_EQ(data_directories(), std::vector<std::string>{"/somewhere/data"});
}

}  // namespace
