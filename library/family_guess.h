// The families a library named on a command line belongs to, when no
// --family word is given: by its extension, else by the files there.
#pragma once

#include <string>
#include <vector>

#include "print/catalog.h"

// The one family whose pictures extension the argument ends with, else
// every family (PrintMaster standing for NewsMaster, whose files it shares)
// whose names and pictures files both exist, of those using the names
// extension it ends with, if any.
std::vector<const library_family*> families_of_library(const std::string& library);

// Whether the names and pictures files of the library, as that family
// names them, are both there: on disk or inside archives.
bool both_files_exist(const library_family& family, const std::string& library);
