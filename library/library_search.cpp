/*
 * Supplies the command-line search with a callback that reads one archived file into a MemberBytes
 * and hands back a stream that outlives it.
 */
#include "library/library_search.h"

#include <cerrno>
#include <cstring>

#include "library/archive_path.h"

namespace {

// The file inside archives, as a stream of its own.
std::FILE* open_in_archive(const std::string& path, OpenedLibrary* opened) {
    MemberBytes bytes;
    std::string error;
    if (!read_archive_path(path, &bytes, &error)) {
        // Cuts the path and the two characters after it: "a.zip/X.NAM: damaged" leaves "damaged".
        opened->reason = error.rfind(path, 0) == 0 && error.size() > path.size() + 2
                             ? error.substr(path.size() + 2)
                             : error;
        return nullptr;
    }
    opened->failed_file = path;
    std::FILE* file = bytes.take_stream();
    if (!file) opened->reason = std::strerror(errno);
    return file;
}

}  // namespace

const LibrarySearch command_line_search = {true, open_in_archive};
