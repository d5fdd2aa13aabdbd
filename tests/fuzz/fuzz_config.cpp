// get_config over arbitrary VEXALO.CFG contents: whatever the file holds,
// nothing is read or written outside the record, and the result is 0 or -1.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/config_rec.h"
#include "kit/headless.h"

namespace {

struct Guarded {
    uint8_t before[32];
    config_rec cfg;
    uint8_t after[32];
};

// The files live in a scratch folder, entered for each input and left
// again before libFuzzer writes its corpus, whose path may be relative.
class InScratchFolder {
  public:
    InScratchFolder() {
        static const std::string folder = [] {
            char name[] = "/tmp/vexalo-fuzz-config-XXXXXX";
            if (!mkdtemp(name)) std::abort();
            return std::string(name);
        }();
        home_ = open(".", O_RDONLY | O_DIRECTORY);
        if (home_ < 0 || chdir(folder.c_str()) != 0) std::abort();
    }
    ~InScratchFolder() {
        if (fchdir(home_) != 0) std::abort();
        close(home_);
    }
    InScratchFolder(const InScratchFolder&) = delete;
    InScratchFolder& operator=(const InScratchFolder&) = delete;

  private:
    int home_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HeadlessKit kit;  // the error boxes' key waits end at once
    const InScratchFolder scratch;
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
