// list and check: what the catalogue prints of a library, and what is wrong
// with it.
#include <cstdio>
#include <set>

#include "library/check.h"
#include "library/picture_names.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/terminal_text.h"

namespace {

// The width of a shape is a figure of its own beside the bytes of a row, so all three numbers are
// given. Three ints of at most 11 characters and 22 characters of fixed text stay well within buf.
std::string size_text(const library_family& family, const library_picture& picture) {
    char buf[80];
    if (family.shapes())
        std::snprintf(buf, sizeof buf, "%d bytes x %d rows, width %d", picture.row_bytes,
                      picture.dot_height, picture.dot_width);
    else
        std::snprintf(buf, sizeof buf, "%d x %d dots", picture.dot_width, picture.dot_height);
    return buf;
}

// Hands on the library's problems, read from the start of both files.
void report_problems(OpenLibrary& lib, bool name_records, const problem_sink& each) {
    // run_list has already read the records through these same files, so without going back the
    // check would start where the listing stopped.
    lib.rewind();
    report_library_problems(*lib.family, lib.files.names, lib.files.pictures, lib.opened.names_file,
                            lib.opened.pictures_file, name_records, each);
}

}  // namespace

int run_list(const LibOptions& options) {
    OpenLibrary lib;
    // operands[0] exists because check_operands lets list through with exactly one operand. A
    // nonzero status from the opening becomes the exit status.
    if (const int status = open_one_library(options, options.operands[0], &lib)) return status;
    const bool utf8 = terminal_speaks_utf8();
    {
        // The block ends this reader before report_problems rewinds the same files and reads them
        // again.
        library_records records(*lib.family, lib.files.names, lib.files.pictures, false);
        library_name name;
        library_picture picture;
        while (records.next(&name, &picture))
            std::printf("%5ld  %s  %s\n", name.number,
                        padded(shown_name(name.record, utf8), 16).c_str(),
                        size_text(*lib.family, picture).c_str());
    }
    // The problems are only counted here. They leave the exit status alone, and the message gives
    // the check command that prints them.
    size_t problems = 0;
    report_problems(lib, true, [&](const library_problem&, bool) { ++problems; });
    if (problems)
        say(lib.opened.header_path + ": " + std::to_string(problems) +
            (problems == 1 ? " problem" : " problems") + "; vexalo-lib check --family " +
            lib.family->word + " " + options.operands[0] + " names them");
    return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_OUTPUT_FAILED;
}

int run_check(const LibOptions& options) {
    int status = EXIT_DONE;
    for (const std::string& library : options.operands) {
        std::string error;
        const std::vector<const library_family*> families =
            library_families(options, library, &error);
        // The reason is printed as a line of the check's own result. The loop below then has no
        // family to go through, and the next library follows.
        if (families.empty()) {
            std::printf("%s\n", shown_text(library + ": " + error).c_str());
            status = EXIT_PROBLEMS;
        }
        // Both New Print Shop styles share their names file: its problems
        // once (its names' own with the first style, the few of the file as
        // a whole remembered).
        std::set<std::string> said;
        // Stays true until a family opens: when the first style cannot be opened, the second one
        // reports the names' records instead.
        bool first = true;
        for (const library_family* family : families) {
            OpenLibrary lib;
            if (!open_library_named(*family, library, &lib, &error)) {
                std::printf("%s\n", shown_text(error).c_str());
                status = EXIT_PROBLEMS;
                continue;
            }
            report_problems(lib, first, [&](const library_problem& problem, bool of_record) {
                const std::string line = shown_text(problem_line(problem));
                if (of_record || said.insert(line).second) std::printf("%s\n", line.c_str());
                status = EXIT_PROBLEMS;
            });
            first = false;
        }
    }
    if (std::fflush(stdout) != 0) return EXIT_OUTPUT_FAILED;
    return status;
}
