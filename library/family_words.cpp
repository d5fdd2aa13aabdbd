/*
 * Turns a family word into its family and back, and guesses the families of a library argument. A
 * word is looked up in the whole table, while a guess tries just the four in GUESSES, first by
 * extension and then by the files that exist.
 */
#include "library/family_words.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "library/archive_path.h"
#include "library/library_open.h"

namespace {

// The families a guess chooses from: one per way of storing a library.
const library_family* const GUESSES[] = {&family_printshop, &family_printshop_pog,
                                         &family_printshop_png, &family_printmaster};

// The name must be longer than the extension, so an extension alone does not count and the
// subtraction cannot go below zero.
bool has_extension(const std::string& name, const char* ext) {
    const size_t n = std::strlen(ext);
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, ext) == 0;
}

}  // namespace

bool both_files_exist(const library_family& family, const std::string& library) {
    const std::string base = strip_family_extension(family, library);
    const auto exists = [&base](const char* ext) {
        return library_file_path(base, ext) ||
               (is_host_path(base) && archive_path_exists(base + ext));
    };
    return exists(family.names_ext) && exists(family.pictures_ext);
}

const library_family* family_named(const std::string& word) {
    for (const library_family& family : family_table)
        if (strcasecmp(word.c_str(), family.word) == 0) return &family;
    return nullptr;
}

const char* family_word(const library_family& family) {
    return family.word;
}

// Written out by hand, so a change to the words in family_table has to be made here too.
const char* family_word_list() {
    return "printshop, pog, png, printmaster or newsmaster";
}

std::vector<const library_family*> families_of_library(const std::string& library) {
    // A pictures extension names its family; a names extension names every
    // family that uses it.
    for (const library_family* family : GUESSES)
        if (has_extension(library, family->pictures_ext)) return {family};
    std::vector<const library_family*> found;
    // While this stays false every guess is tried by its files; once true, the families with
    // another names extension are left out.
    bool by_names = false;
    for (const library_family* family : GUESSES)
        if (has_extension(library, family->names_ext)) by_names = true;
    for (const library_family* family : GUESSES) {
        if (by_names && !has_extension(library, family->names_ext)) continue;
        if (both_files_exist(*family, library)) found.push_back(family);
    }
    return found;
}
