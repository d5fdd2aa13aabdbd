// The commands of vexalo-lib; each returns the program's exit code and says
// what went wrong on standard error.
#pragma once

#include <string>
#include <vector>

#include "library/library_search.h"
#include "library/survey.h"
#include "tools/vexalo-lib/options.h"

// A line on standard error, after the program's name.
void say(const std::string& message);

// A library named on the command line, found and opened; its records are
// read as a stream, a pair at a time, so that memory stays flat whatever
// the library holds.
struct OpenLibrary {
    const library_family* family = nullptr;
    OpenedLibrary opened;
    LibraryFiles files;

    // Both files read from their starts again; false when they cannot seek.
    bool rewind();
    // The counts and ends of both files, read from their starts.
    library_survey counts();
};

// The families the library is read as: the one given, else those its name
// or files say. Empty with *error set when there is none.
std::vector<const library_family*> library_families(const LibOptions& options,
                                                    const std::string& library, std::string* error);

// Opens the library as a library of that family; false with *error set
// (the file and why) when a file cannot be opened.
bool open_library_named(const library_family& family, const std::string& library, OpenLibrary* out,
                        std::string* error);

// The one library of list, show and export; an exit code other than
// EXIT_DONE when it cannot be found or opened (said already).
int open_one_library(const LibOptions& options, const std::string& library, OpenLibrary* out);

int run_list(const LibOptions& options);
int run_check(const LibOptions& options);
int run_show(const LibOptions& options);
int run_export(const LibOptions& options);
int run_build(const LibOptions& options);
int run_scan(const LibOptions& options);
int run_find(const LibOptions& options);
int run_gallery(const LibOptions& options);
