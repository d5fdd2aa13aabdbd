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
    // For this reader the bytes in a row and the width are separate values that need not agree, so
    // both are shown: a row of 3 bytes holds 24 dots whatever the width says.
    if (pictures_reader(family) == read_nm_shape)
        std::snprintf(buf, sizeof buf, "%d bytes x %d rows, width %d", picture.row_bytes,
                      picture.dot_height, picture.dot_width);
    else
        std::snprintf(buf, sizeof buf, "%d x %d dots", picture.dot_width, picture.dot_height);
    return buf;
}

std::vector<library_problem> problems_of(const SurveyedLibrary& lib) {
    return library_problems(*lib.family, lib.survey, lib.opened.names_file,
                            lib.opened.pictures_file);
}

}  // namespace

int run_list(const LibOptions& options) {
    SurveyedLibrary lib;
    // The dots are not kept, since the list prints sizes alone. operands[0] exists because parsing
    // refuses list without exactly one library.
    if (const int status = survey_one_library(options, options.operands[0], false, &lib))
        return status;
    const bool utf8 = terminal_speaks_utf8();
    for (size_t i = 0; i < lib.survey.printed(); ++i) {
        const std::string name = shown_name(lib.survey.names[i].record, utf8);
        std::printf("%5zu  %s  %s\n", i + 1, padded(name, 16).c_str(),
                    size_text(*lib.family, lib.survey.pictures[i]).c_str());
    }
    // Problems are only counted here and told on standard error; the exit code stays EXIT_DONE,
    // unlike that of check.
    const size_t problems = problems_of(lib).size();
    if (problems)
        say(lib.opened.header_path + ": " + std::to_string(problems) +
            (problems == 1 ? " problem" : " problems") + "; vexalo-lib check --family " +
            family_word(*lib.family) + " " + options.operands[0] + " names them");
    // Output is buffered, so a failed write, to a full disk for example, may show up only at this
    // flush.
    return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_OUTPUT_FAILED;
}

int run_check(const LibOptions& options) {
    int status = EXIT_DONE;
    for (const std::string& library : options.operands) {
        std::string error;
        const std::vector<const library_family*> families =
            library_families(options, library, &error);
        if (families.empty()) {
            // The failure is part of the report, so it goes to standard output with the problems,
            // and the next library is still checked.
            std::printf("%s: %s\n", library.c_str(), error.c_str());
            status = EXIT_PROBLEMS;
        }
        // Both New Print Shop styles share their names file: its problems once.
        std::set<std::string> said;
        for (const library_family* family : families) {
            SurveyedLibrary lib;
            if (!survey_library_named(*family, library, false, &lib, &error)) {
                std::printf("%s\n", error.c_str());
                status = EXIT_PROBLEMS;
                continue;
            }
            for (const library_problem& problem : problems_of(lib)) {
                const std::string line = problem_line(problem);
                // insert gives second as false for a line already printed for this library, which
                // drops the repeat; the status is set either way.
                if (said.insert(line).second) std::printf("%s\n", line.c_str());
                status = EXIT_PROBLEMS;
            }
        }
    }
    // A failed write outranks EXIT_PROBLEMS, because the report did not arrive complete.
    if (std::fflush(stdout) != 0) return EXIT_OUTPUT_FAILED;
    return status;
}
