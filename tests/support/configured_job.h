// A catalogue job made as the menu makes it, from the configuration as it is
// when the job is made (its printer and rows per page), writing into memory:
// the given observer (by default one that shows nothing) and stop token (by
// default one of the job's own). Usable where a CatalogJob is asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "platform/byte_sink.h"
#include "print/catalog.h"
#include "print/catalog_job.h"

class ConfiguredJob {
  public:
    ConfiguredJob() : ConfiguredJob(quiet_, own_stop_) {}
    explicit ConfiguredJob(CatalogObserver& observer) : ConfiguredJob(observer, own_stop_) {}
    ConfiguredJob(CatalogObserver& observer, StopToken& stop)
        : job(printer, sink, stop, observer) {}
    ConfiguredJob(const ConfiguredJob&) = delete;
    ConfiguredJob& operator=(const ConfiguredJob&) = delete;
    operator CatalogJob&() { return job; }
    // What the job has sent so far.
    const std::vector<uint8_t>& bytes() const { return sink.bytes; }

  private:
    CatalogObserver quiet_;
    StopToken own_stop_;

  public:
    const CatalogPrinter printer{vexalo_cfg.printer, vexalo_cfg.rows_per_page};
    VectorSink sink;
    CatalogJob job;
};

// Opens the library (a DOS path) and prints its catalogue with such a job, as
// the menu does: its bytes, or nothing with *failed_path set when a file
// cannot be opened.
inline std::optional<std::vector<uint8_t>> configured_catalogue(
    const library_family& family, const char* library_path, CatalogObserver& observer,
    StopToken& stop, std::string* failed_path = nullptr) {
    LibraryFiles files;
    OpenedLibrary opened;
    if (!open_library(family, library_path, &files, &opened)) {
        if (failed_path) *failed_path = library_path + std::string(opened.failed_ext);
        return std::nullopt;
    }
    ConfiguredJob made(observer, stop);
    run_catalog(made, family, library_path, files);
    return made.bytes();
}
