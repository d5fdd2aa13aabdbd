// get_config over arbitrary VEXALO.CFG contents: whatever the file holds,
// nothing is read or written outside the record, and the result is 0 or -1.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/config_rec.h"
#include "kit/headless.h"

namespace {

struct Guarded {
    uint8_t before[32];
    config_rec cfg;
    uint8_t after[32];
};

void enter_scratch_folder() {
    static bool done = false;
    if (done) return;
    char folder[] = "/tmp/vexalo-fuzz-config-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    done = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessKit kit;  // the error boxes' key waits end at once
    enter_scratch_folder();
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
