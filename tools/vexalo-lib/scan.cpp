// scan: every library of a collection, a line each, for a person or (--json)
// for scripts.
#include <cstdio>
#include <memory>

#include "library/collection_index.h"
#include "library/collection_scan.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/found_pictures.h"
#include "tools/vexalo-lib/path_text.h"

namespace {

// Prints what the scan hands it as it arrives, and remembers whether anything was wrong, which
// run_scan turns into the exit status.
class ScanPrinter : public ScanSink {
  public:
    explicit ScanPrinter(const LibOptions& options) : options_(options) {}
    void library(const scanned_library& found) override {
        const long pictures = static_cast<long>(found.survey.printed());
        // Comes before the return for --duplicates, so that problems count towards the exit status
        // even when no line is printed for the library.
        if (!found.problems.empty()) troubled_ = true;
        if (options_.duplicates) {
            // The tally is null when an index is in use, as the copies are then asked of the
            // index.
            if (tally_) tally_->add(found.path, scanned_family_word(found), found.survey);
            return;
        }
        if (options_.json) return json_library(found, pictures);
        // The heading waits for the first library, so a scan that finds none prints no empty
        // table.
        if (!headed_)
            std::printf("%-12s %8s %8s  %s\n", "FAMILY", "PICTURES", "PROBLEMS", "LIBRARY");
        headed_ = true;
        std::printf("%-12s %8ld %8zu  %s\n", scanned_family_word(found), pictures,
                    found.problems.size(), printable_path(found.path).c_str());
        if (options_.problems)
            for (const library_problem& problem : found.problems)
                std::printf("    %s\n", printable_path(problem_line(problem)).c_str());
    }
    void trouble(const scan_trouble& trouble) override {
        troubled_ = true;
        // In JSON a trouble is an object in the same stream, told from a library by its "error"
        // key.
        if (options_.json)
            std::printf("{\"path\":%s,\"error\":%s}\n", json_string(trouble.path).c_str(),
                        json_string(trouble.text).c_str());
        else
            say(printable_path(trouble.path + ": " + trouble.text) + "; passed over");
    }
    bool troubled() const { return troubled_; }
    // Where a scan without an index tallies the copies of pictures.
    void tally_into(DuplicateTally* tally) { tally_ = tally; }

  private:
    // Writes one object on one line, piece by piece. The family word goes in without escaping, so
    // it must hold no quotes or backslashes.
    void json_library(const scanned_library& found, long pictures) const {
        std::printf("{\"path\":%s,\"family\":\"%s\",\"pictures\":%ld,\"problems\":%zu",
                    json_string(found.path).c_str(), scanned_family_word(found), pictures,
                    found.problems.size());
        if (options_.problems) {
            std::printf(",\"problem_lines\":[");
            for (size_t i = 0; i < found.problems.size(); ++i)
                std::printf("%s%s", i ? "," : "",
                            json_string(problem_line(found.problems[i])).c_str());
            std::printf("]");
        }
        std::printf("}\n");
    }

    // Held by reference: the options must outlive the printer.
    const LibOptions& options_;
    bool troubled_ = false;
    bool headed_ = false;
    DuplicateTally* tally_ = nullptr;
};

// Returns EXIT_DONE, which is 0, to let run_scan go on to its own checks of the output and of
// troubles.
int scan_into_index(const LibOptions& options, ScanPrinter& printer) {
    std::string error;
    const std::unique_ptr<CollectionIndex> index =
        CollectionIndex::open(options.index, true, &error);
    if (!index || !index->update(options.operands, printer, &error)) {
        say(error.empty() ? options.index + ": cannot be written" : error);
        return EXIT_OUTPUT_FAILED;
    }
    if (options.duplicates) print_duplicates(options, index->duplicates());
    if (!index->error().empty()) {
        say(options.index + ": damaged: " + index->error());
        return EXIT_NO_LIBRARY;
    }
    return EXIT_DONE;
}

}  // namespace

int run_scan(const LibOptions& options) {
    ScanPrinter printer(options);
    if (!options.index.empty()) {
        if (const int status = scan_into_index(options, printer)) return status;
    } else if (options.duplicates) {
        // The printer keeps the address of this tally after the block ends, so nothing may be
        // scanned through it afterwards with --duplicates.
        DuplicateTally tally;
        printer.tally_into(&tally);
        ScanOptions reading;
        reading.reading = ScanReading::dots;
        scan_collection(options.operands, reading, printer);
        print_duplicates(options, tally.duplicates());
    } else {
        scan_collection(options.operands, ScanOptions{}, printer);
    }
    // A flush can succeed after an earlier write has failed, so the stream's error flag is tested
    // too. Lost output outranks problems found.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return EXIT_OUTPUT_FAILED;
    return printer.troubled() ? EXIT_PROBLEMS : EXIT_DONE;
}
