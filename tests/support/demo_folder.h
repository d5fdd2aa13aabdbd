// The demo folder the build makes, as the tests take it: never as their
// working folder, where a user's saved VEXALO.CFG or other leftovers would
// change what they see, but as the source of the library files they copy
// into a folder of their own. Header-only, for the suites that do not link
// the test support library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// The build's demo folder, or the one VEXALO_TEST_DEMO names (for the test
// that checks that a user's leftovers there change no test).
inline std::string demo_folder() {
    const char* other = std::getenv("VEXALO_TEST_DEMO");
    return other && *other ? other : std::string(VEXALO_BUILD_DIR) + "/demo";
}

// Copies every file of the demo library `base` (SHAPES.NAM, SHAPES.DAT ...)
// into the folder; false when it has none.
inline bool copy_demo_library(const std::string& base, const std::filesystem::path& into) {
    namespace fs = std::filesystem;
    bool copied = false;
    for (const fs::directory_entry& e : fs::directory_iterator(demo_folder())) {
        if (!e.is_regular_file() || e.path().stem() != base) continue;
        fs::copy_file(e.path(), into / e.path().filename(), fs::copy_options::overwrite_existing);
        copied = true;
    }
    return copied;
}
