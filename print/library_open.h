// The one way to open a library's two files: its DOS path resolved as the
// program resolves every name, or (for the tools) a host path whose file
// names match in any case, or a file inside archives through the opener the
// tools pass in.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "print/families.h"

// The two files, open for reading as raw bytes; closed when this goes away.
class LibraryFiles {
  public:
    LibraryFiles() = default;
    LibraryFiles(const LibraryFiles&) = delete;
    LibraryFiles& operator=(const LibraryFiles&) = delete;
    ~LibraryFiles();
    std::FILE* names = nullptr;
    std::FILE* pictures = nullptr;
};

struct OpenedLibrary {
    std::string header_path;      // the library path the page header shows
    std::string failed_file;      // on failure: the file that could not be opened
    const char* failed_ext = "";  // on failure: its extension
    std::string reason;           // on failure: why ("no such file", strerror)
    std::string names_file;       // on success: the host paths of the two files
    std::string pictures_file;
};

// Where a library's files are looked for besides their DOS names.
struct LibrarySearch {
    // A path with a "/" (and no "\" or drive) names host files.
    bool host_paths = false;
    // Opens a host path's file that is not on disk (inside archives): the
    // stream, else null with opened's failed_file and reason set.
    std::FILE* (*open_member)(const std::string& path, OpenedLibrary* opened) = nullptr;
};

// Opens the names file, then the pictures file; false with failed_file and
// reason set when either cannot be opened (nothing stays open then).
bool open_library(const library_family& family, const std::string& library, LibraryFiles* files,
                  OpenedLibrary* opened, const LibrarySearch& search = {});

// The argument without a trailing extension of the family's files (names or
// pictures, any case).
std::string strip_family_extension(const library_family& family, const std::string& library);

// True when the argument holds a "/" and no "\" and does not start with a
// drive.
bool is_host_path(const std::string& library);

// The host path of the library's file with that extension, when it exists
// (a host path's file matched in any case).
std::optional<std::string> library_file_path(const std::string& library, const char* ext);
