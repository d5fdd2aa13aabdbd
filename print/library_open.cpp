/*
 * Finds and opens a library's names and pictures files. open_library strips a typed extension,
 * sets header_path and calls open_one for each file, names first; open_one looks on disk and, for
 * host paths only, then turns to open_member. They share the OpenedLibrary: open_one builds
 * failed_file from header_path, which must be set before, and after a success open_library takes
 * the file's path from failed_file.
 */
#include "print/library_open.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/dos_names.h"

namespace {

std::string upper(std::string text) {
    // The cast is needed because toupper is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The file of that name in the host directory: an exact match, else the
// first in name order that matches in any case.
std::optional<std::string> host_file(const std::string& directory, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
    if (fs::is_regular_file(dir / name, ec)) return (dir / name).string();
    std::vector<std::string> matches;
    // A directory that cannot be read sets ec and ends the loop instead of throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (strcasecmp(entry.c_str(), name.c_str()) == 0 && it->is_regular_file(ec))
            matches.push_back(entry);
    }
    if (matches.empty()) return std::nullopt;
    // Directory order is unspecified, so the smallest name is taken: "Birds.shp" before
    // "birds.SHP", as 'B' sorts before 'b'.
    return (dir / *std::min_element(matches.begin(), matches.end())).string();
}

std::FILE* open_one(const std::string& library, const char* ext, const LibrarySearch& search,
                    OpenedLibrary* opened) {
    // The name to report when nothing is found on disk; the resolved path replaces it below.
    opened->failed_file = opened->header_path + ext;
    opened->failed_ext = ext;
    const bool host_path = search.host_paths && is_host_path(library);
    const std::optional<std::string> host =
        host_path ? library_file_path(library, ext) : dos_resolve(library + ext);
    // Reached only when the disk has no such file, so a file on disk wins over an archive member.
    if (!host && host_path && search.open_member) return search.open_member(library + ext, opened);
    if (!host) {
        opened->reason = "no such file";
        return nullptr;
    }
    opened->failed_file = *host;
    std::FILE* file = std::fopen(host->c_str(), "rbe");
    if (!file) opened->reason = std::strerror(errno);
    return file;
}

}  // namespace

LibraryFiles::~LibraryFiles() {
    if (names) std::fclose(names);
    if (pictures) std::fclose(pictures);
}

std::string strip_family_extension(const library_family& family, const std::string& library) {
    // At most one extension goes: "A.SDR.SHP" becomes "A.SDR".
    for (const char* ext : {family.names_ext, family.pictures_ext})
        if (has_extension(library, ext))
            return library.substr(0, library.size() - std::strlen(ext));
    return library;
}

bool is_host_path(const std::string& library) {
    const bool drive = library.size() >= 2 && library[1] == ':' &&
                       std::isalpha(static_cast<unsigned char>(library[0]));
    return library.find('/') != std::string::npos && library.find('\\') == std::string::npos &&
           !drive;
}

std::optional<std::string> library_file_path(const std::string& library, const char* ext) {
    if (!is_host_path(library)) return dos_resolve(library + ext);
    // "pics/birds" with ".SDR" becomes "pics/" and "birds.SDR"; is_host_path has made sure there
    // is a slash.
    const size_t slash = library.rfind('/');
    return host_file(library.substr(0, slash + 1), library.substr(slash + 1) + ext);
}

bool open_library(const library_family& family, const std::string& library, LibraryFiles* files,
                  OpenedLibrary* opened, const LibrarySearch& search) {
    const std::string base = strip_family_extension(family, library);
    opened->header_path = search.host_paths && is_host_path(base) ? base : upper(base);
    files->names = open_one(base, family.names_ext, search, opened);
    if (!files->names) return false;
    opened->names_file = opened->failed_file;
    files->pictures = open_one(base, family.pictures_ext, search, opened);
    if (!files->pictures) {
        // Closed and set to null together, or the destructor would close the stream a second time.
        std::fclose(files->names);
        files->names = nullptr;
        return false;
    }
    opened->pictures_file = opened->failed_file;
    opened->failed_file.clear();
    return true;
}
