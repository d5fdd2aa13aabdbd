// A catalogue job made as the menu makes it, from the configuration as it is
// when the job is made: its printer and rows per page, its port, the given
// observer (by default one that shows nothing) and stop request (by default
// one of the job's own). Usable where a CatalogJob is asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "config/config_rec.h"
#include "print/catalog.h"
#include "print/catalog_job.h"

class ConfiguredJob {
  public:
    ConfiguredJob() : ConfiguredJob(quiet_, own_stop_) {}
    explicit ConfiguredJob(CatalogObserver& observer) : ConfiguredJob(observer, own_stop_) {}
    ConfiguredJob(CatalogObserver& observer, int16_t& stop)
        : job{printer, vexalo_cfg.prn_port, stop, observer} {}
    ConfiguredJob(const ConfiguredJob&) = delete;
    ConfiguredJob& operator=(const ConfiguredJob&) = delete;
    operator const CatalogJob&() const { return job; }

  private:
    CatalogObserver quiet_;
    int16_t own_stop_ = 0;

  public:
    const CatalogPrinter printer{vexalo_cfg.printer, vexalo_cfg.rows_per_page};
    const CatalogJob job;
};

// Opens the library (a DOS path) and prints its catalogue with such a job, as
// the menu does; -1 with *failed_path set when a file cannot be opened, else 0.
inline int print_configured_catalog(const library_family& family, const char* library_path,
                                    CatalogObserver& observer, int16_t& stop,
                                    std::string* failed_path = nullptr) {
    LibraryFiles files;
    if (const std::optional<std::string> failed = open_library(family, library_path, files)) {
        if (failed_path) *failed_path = *failed;
        return -1;
    }
    run_catalog(ConfiguredJob(observer, stop), family, library_path, files);
    return 0;
}
