// get_config over arbitrary VEXALO.CFG contents: whatever the file holds,
// nothing is read or written outside the record, and the result is 0 or -1.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "config/config_rec.h"
#include "kit/headless.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Guarded {
    uint8_t before[32];
    config_rec cfg;
    uint8_t after[32];
};

// The files live in a scratch folder, entered for each input and left
// again before libFuzzer writes its corpus, whose path may be relative.
const std::filesystem::path& scratch_folder() {
    static const ScratchFolder folder("vexalo-fuzz-config");
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessKit kit;  // the error boxes' key waits end at once
    const InFolder scratch(scratch_folder());
    std::FILE* file = std::fopen("VEXALO.CFG", "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    Guarded g;
    std::memset(&g, 0xA5, sizeof g);
    init_config(&g.cfg);
    const int result = get_config(&g.cfg);
    if (result != 0 && result != -1) std::abort();
    for (size_t i = 0; i < sizeof g.before; ++i)
        if (g.before[i] != 0xA5 || g.after[i] != 0xA5) std::abort();
    return 0;
}
