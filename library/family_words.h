// The words that name a library family on a command line (printshop, pog,
// png, printmaster, newsmaster), and the family a library's name or files
// say it belongs to when no word is given.
#pragma once

#include <string>
#include <vector>

#include "print/catalog.h"

// The family of a --family word, in any case; null for anything else.
const library_family* family_named(const std::string& word);
// The word of a family ("printshop", ...).
const char* family_word(const library_family& family);
// "printshop, pog, png, printmaster or newsmaster", for messages.
const char* family_word_list();

// The families a library argument can be read as: the one its extension
// names (.NAM/.DAT Print Shop, .POG and .PNG their New Print Shop style,
// .SDR/.SHP PrintMaster), else those whose names and pictures files both
// exist (.PNM: either style that has its pictures file). PrintMaster and
// NewsMaster share their files, so PrintMaster stands for both.
std::vector<const library_family*> families_of_library(const std::string& library);

// Whether the names and pictures files of the library, as that family
// names them, are both there: on disk or inside archives.
bool both_files_exist(const library_family& family, const std::string& library);
