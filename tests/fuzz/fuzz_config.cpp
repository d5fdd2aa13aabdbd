// get_config over arbitrary VEXALO.CFG contents, read from memory: whatever
// the file holds, nothing is read or written outside the record, and the
// result is 0 or -1.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "kit/headless.h"
#include "platform/dos_file.h"

namespace {

struct Guarded {
    uint8_t before[32];
    config_rec cfg;
    uint8_t after[32];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessKit kit;  // the error boxes' key waits end at once
    DosFile file;
    if (!file.open_bytes(data, size)) std::abort();

    Guarded g;
    std::memset(&g, 0xA5, sizeof g);
    init_config(&g.cfg);
    const int result = get_config_from(file, &g.cfg);
    if (result != 0 && result != -1) std::abort();
    for (size_t i = 0; i < sizeof g.before; ++i)
        if (g.before[i] != 0xA5 || g.after[i] != 0xA5) std::abort();
    return 0;
}
