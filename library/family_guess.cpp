/*
 * Works out which families a library argument can belong to: a pictures extension settles it
 * alone, otherwise each family with files of its own is kept when both its files are found.
 */
#include "library/family_guess.h"

#include "library/archive_path.h"
#include "print/library_open.h"

bool both_files_exist(const library_family& family, const std::string& library) {
    const std::string base = strip_family_extension(family, library);
    const auto exists = [&base](const char* ext) {
        return library_file_path(base, ext) ||
               (is_host_path(base) && archive_path_exists(base + ext));
    };
    return exists(family.names_ext) && exists(family.pictures_ext);
}

std::vector<const library_family*> families_of_library(const std::string& library) {
    if (const library_family* family = family_of_pictures_file(library)) return {family};
    const bool by_names = is_names_file(library);
    std::vector<const library_family*> found;
    for (const library_family& family : family_table) {
        // An argument without a names extension skips the extension test, so its files alone
        // decide.
        if (!family.own_files() || (by_names && !has_extension(library, family.names_ext)))
            continue;
        if (both_files_exist(family, library)) found.push_back(&family);
    }
    return found;
}
