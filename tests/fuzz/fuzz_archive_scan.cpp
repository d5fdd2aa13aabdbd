// Damaged archives through the collection scanner: whatever the bytes, the
// scan ends, everything it reports lies inside the archive it was given,
// and each library it finds has its names file beside its pictures file.
//
// Input: the bytes of one archive (or disc image), scanned as a file and
// then through a path into it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "library/archive_path.h"
#include "library/collection_scan.h"
#include "tests/support/scratch_dir.h"

namespace {

class Checked : public ScanSink {
  public:
    explicit Checked(std::string root) : root_(std::move(root)) {}
    void library(const scanned_library& found) override {
        inside(found.path);
        inside(found.names.path);
        if (found.family) inside(found.pictures.path);
        if (found.survey.printed() > static_cast<size_t>(found.survey.name_count)) std::abort();
        for (const library_problem& p : found.problems)
            if (p.file != found.names.path && p.file != found.pictures.path) std::abort();
    }
    void trouble(const scan_trouble& trouble) override { inside(trouble.path); }

  private:
    void inside(const std::string& path) const {
        if (path.compare(0, root_.size(), root_) != 0) std::abort();
    }
    std::string root_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScratchFolder folder("vexalo-fuzz-archive");
    const std::string file = folder.file("IN.ZIP");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    Checked checked(file);
    for (const ScanReading reading : {ScanReading::dots, ScanReading::files})
        scan_collection({file}, ScanOptions{reading}, checked);
    scan_collection({file + "/CLIP"}, ScanOptions{}, checked);
    MemberBytes bytes;
    std::string error;
    read_archive_path(file + "/CLIP/A.NAM", &bytes, &error);
    return 0;
}
