// Finding and opening the two files of the library named on the command
// line: a DOS path resolved as the program resolves every name, or a host
// path whose file names are matched without regard to case.
#pragma once

#include <optional>
#include <string>

#include "print/catalog.h"

struct OpenedLibrary {
    std::string header_path;  // the library path the page header shows
    std::string failed_file;  // on failure: the file that could not be opened
    std::string reason;       // on failure: why ("no such file", strerror)
    std::string names_file;   // on success: the host paths of the two files
    std::string pictures_file;
};

// The argument without a trailing extension of the family's files (names or
// pictures, any case).
std::string strip_family_extension(const library_family& family, const std::string& library);

// True when the argument is taken as a host path: it holds a "/" and no "\"
// and does not start with a drive.
bool is_host_path(const std::string& library);

// The host path of the library's file with that extension, when it exists.
std::optional<std::string> library_file_path(const std::string& library, const char* ext);

// Opens the names file, then the pictures file; false with failed_file and
// reason set when either cannot be opened (nothing stays open then).
bool open_library_files(const library_family& family, const std::string& library,
                        LibraryFiles* files, OpenedLibrary* opened);
