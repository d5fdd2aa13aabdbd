/*
 * Builds the ordered list of data directories from the environment, the running program's own path
 * and a path fixed at build time; none is checked for existence.
 */
#include "base/data_directories.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

// The configured data directory, and the same directory as seen from the
// configured folder of the programs ("../share/vexalo").
#ifndef VEXALO_DATADIR
#define VEXALO_DATADIR "/usr/local/share/vexalo"
#endif
#ifndef VEXALO_DATADIR_FROM_BIN
#define VEXALO_DATADIR_FROM_BIN "../share/vexalo"
#endif

std::string data_directory_of_program() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink adds no NUL and cuts a long path silently, so a full buffer counts as failure.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return "";
    const std::filesystem::path program(std::string(buffer, static_cast<size_t>(n)));
    return (program.parent_path() / VEXALO_DATADIR_FROM_BIN).lexically_normal().string();
}

std::vector<std::string> data_directories() {
    const char* chosen = std::getenv("VEXALO_DATA_DIR");
    if (chosen && *chosen) return {chosen};
    std::vector<std::string> dirs;
    const std::string own = data_directory_of_program();
    if (!own.empty()) dirs.push_back(own);
    // For a program installed where configured, both paths are equal and listed once.
    if (own != VEXALO_DATADIR) dirs.push_back(VEXALO_DATADIR);
    return dirs;
}
