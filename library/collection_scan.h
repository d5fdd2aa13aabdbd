// Finding every library of a collection: folders walked, archives and disc
// images opened (and the archives inside them, to MAX_ARCHIVE_NESTING
// levels), and each names file with its pictures file beside it read with
// the catalogue's record readers. What is found is handed to a sink as it is
// found, so that memory stays the same whatever the collection's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/check.h"
#include "library/survey.h"
#include "print/catalog.h"

// A file a library came from, or an archive it lies in: its path (as the
// tools take it), size and modification time (seconds since 1970).
struct scan_source {
    std::string path;
    uint64_t size = 0;
    int64_t mtime = 0;
};

struct scanned_library {
    std::string path;                        // as a LIBRARY argument: folder and base name
    const library_family* family = nullptr;  // null: a names file without its pictures
    scan_source names, pictures;             // the two files (pictures: empty path when missing)
    std::vector<scan_source> archives;       // the archives it lies in, the outermost first
    library_survey survey;                   // every picture's dots when the scan keeps them
    std::vector<library_problem> problems;   // as check says them
};

// A member or file that could not be read (damaged, encrypted, nested too
// deep), or a path that leads nowhere; the scan goes on without it.
struct scan_trouble {
    std::string path;
    std::string text;
};

class ScanSink {
  public:
    virtual ~ScanSink() = default;
    virtual void library(const scanned_library& found) = 0;
    virtual void trouble(const scan_trouble& trouble) = 0;
    // Whether to read the archive at the end of chain (the outermost first):
    // false keeps what was found in it before, for a rescan.
    virtual bool enter_archive(const std::vector<scan_source>& chain) {
        (void)chain;
        return true;
    }
};

// How much of each library a scan reads.
enum class ScanReading {
    files,      // none: the libraries found, with their files
    for_check,  // the records check reports on, and the counts
    records,    // every name and picture's geometry
    dots,       // and every picture's dots
};

struct ScanOptions {
    ScanReading reading = ScanReading::for_check;
};

// Scans each path (a folder, a library, an archive or a path into one).
void scan_collection(const std::vector<std::string>& paths, const ScanOptions& options,
                     ScanSink& sink);

// The family word a scan shows for a library, "-" for a names file alone.
const char* scanned_family_word(const scanned_library& found);
