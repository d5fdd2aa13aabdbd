/*
 * Finds which family a library belongs to and opens its files, with messages going to standard
 * error. open_one_library joins the steps for a command and turns each failure into an exit code;
 * a caller that already knows the family can use open_library_named and handle the error itself.
 */
#include <cstdio>

#include "library/family_guess.h"
#include "library/picture_names.h"
#include "tools/vexalo-lib/commands.h"

void say(const std::string& message) {
    std::fprintf(stderr, "vexalo-lib: %s\n", shown_text(message).c_str());
}

std::vector<const library_family*> library_families(const LibOptions& options,
                                                    const std::string& library,
                                                    std::string* error) {
    // A family given by the user is taken without looking at the files, which also settles a
    // library that fits several.
    if (options.family) return {options.family};
    std::vector<const library_family*> found = families_of_library(library);
    if (found.empty())
        *error = "no library \"" + library +
                 "\" of any family (no names file with its pictures file); give --family";
    return found;
}

bool OpenLibrary::rewind() {
    return std::fseek(files.names, 0, SEEK_SET) == 0 &&
           std::fseek(files.pictures, 0, SEEK_SET) == 0;
}

library_survey OpenLibrary::counts() {
    // Makes the count independent of earlier reading; a caller that reads records afterwards must
    // rewind again.
    rewind();
    return survey_library_counts(*family, files.names, files.pictures);
}

bool open_library_named(const library_family& family, const std::string& library, OpenLibrary* out,
                        std::string* error) {
    // Set before opening because counts() needs it. On failure out->opened keeps the bare reason,
    // for callers that must not show the path.
    out->family = &family;
    if (open_library(family, library, &out->files, &out->opened, command_line_search)) return true;
    *error = out->opened.failed_file + ": cannot be opened: " + out->opened.reason;
    return false;
}

int open_one_library(const LibOptions& options, const std::string& library, OpenLibrary* out) {
    std::string error;
    const std::vector<const library_family*> families = library_families(options, library, &error);
    if (families.empty()) {
        say(error);
        return EXIT_NO_LIBRARY;
    }
    // Never picks one of several itself: the message lists each choice as an option to give.
    if (families.size() > 1) {
        std::string words;
        for (const library_family* f : families)
            words += std::string(words.empty() ? "" : " or ") + "--family " + f->word;
        say("\"" + library + "\" is a library of more than one family; give " + words);
        return EXIT_USAGE;
    }
    if (!open_library_named(*families[0], library, out, &error)) {
        say(error);
        return EXIT_NO_LIBRARY;
    }
    return EXIT_DONE;
}
