// list and check: what the catalogue prints of a library, and what is wrong
// with it.
#include <cstdio>
#include <set>

#include "library/check.h"
#include "library/family_words.h"
#include "library/picture_names.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/terminal_text.h"

namespace {

std::string size_text(const library_family& family, const library_picture& picture) {
    char buf[80];
    if (pictures_reader(family) == read_nm_shape)
        std::snprintf(buf, sizeof buf, "%d bytes x %d rows, width %d", picture.row_bytes,
                      picture.dot_height, picture.dot_width);
    else
        std::snprintf(buf, sizeof buf, "%d x %d dots", picture.dot_width, picture.dot_height);
    return buf;
}

std::vector<library_problem> problems_of(OpenLibrary& lib) {
    return library_problems(*lib.family, lib.check_survey(), lib.opened.names_file,
                            lib.opened.pictures_file);
}

}  // namespace

int run_list(const LibOptions& options) {
    OpenLibrary lib;
    if (const int status = open_one_library(options, options.operands[0], &lib)) return status;
    const bool utf8 = terminal_speaks_utf8();
    {
        library_records records(*lib.family, lib.files.names, lib.files.pictures, false);
        library_name name;
        library_picture picture;
        while (records.next(&name, &picture))
            std::printf("%5ld  %s  %s\n", name.number,
                        padded(shown_name(name.record, utf8), 16).c_str(),
                        size_text(*lib.family, picture).c_str());
    }
    const size_t problems = problems_of(lib).size();
    if (problems)
        say(lib.opened.header_path + ": " + std::to_string(problems) +
            (problems == 1 ? " problem" : " problems") + "; vexalo-lib check --family " +
            family_word(*lib.family) + " " + options.operands[0] + " names them");
    return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_OUTPUT_FAILED;
}

int run_check(const LibOptions& options) {
    int status = EXIT_DONE;
    for (const std::string& library : options.operands) {
        std::string error;
        const std::vector<const library_family*> families =
            library_families(options, library, &error);
        if (families.empty()) {
            std::printf("%s\n", shown_text(library + ": " + error).c_str());
            status = EXIT_PROBLEMS;
        }
        // Both New Print Shop styles share their names file: its problems once.
        std::set<std::string> said;
        for (const library_family* family : families) {
            OpenLibrary lib;
            if (!open_library_named(*family, library, &lib, &error)) {
                std::printf("%s\n", shown_text(error).c_str());
                status = EXIT_PROBLEMS;
                continue;
            }
            for (const library_problem& problem : problems_of(lib)) {
                const std::string line = shown_text(problem_line(problem));
                if (said.insert(line).second) std::printf("%s\n", line.c_str());
                status = EXIT_PROBLEMS;
            }
        }
    }
    if (std::fflush(stdout) != 0) return EXIT_OUTPUT_FAILED;
    return status;
}
