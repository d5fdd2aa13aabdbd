// The catalogues a command line asks for: each LIBRARY argument is a
// library, or a folder, archive or disc image whose every library (of the
// family given, if one is) is printed, in name order.
#pragma once

#include <string>
#include <vector>

#include "print/catalog.h"

struct CatalogueItem {
    const library_family* family;
    std::string library;  // as a single catalogue takes it
};

struct ExpandedLibraries {
    std::vector<CatalogueItem> items;
    std::vector<std::string> errors;  // arguments that name no library, with why
    bool ambiguous = false;           // one of them is a library of more than one family
};

// family null: each library's family from its files.
ExpandedLibraries expand_libraries(const std::vector<std::string>& arguments,
                                   const library_family* family);
