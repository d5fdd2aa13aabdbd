/*
 * Finds the settings file for reading and replaces it when saving. Both ways start by turning the
 * fixed name into a real path. A save then runs create_temporary, write_all, fsync, close and
 * rename in that order, and the first step to fail decides the message returned.
 */
#include "config/config_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_names.h"

namespace {

const char* const CONFIG_NAME = "VEXALO.CFG";
const char* const MSG_OPEN = "Error Opening Configuration File";
const char* const MSG_WRITE_VERSION = "Error Writing Configuration File Version";
const char* const MSG_WRITE = "Error Writing Configuration File";

// Loops because write may take fewer bytes than asked. An interrupted call is repeated, while a
// zero result counts as failure so that the loop cannot spin.
bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A file beside target that nothing else uses, opened for writing with the
// mode of the file it is to replace.
int create_temporary(const std::string& target, std::string* path) {
    struct stat st;
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *path = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // O_EXCL refuses an existing name with EEXIST, the one error that moves on to the next
        // number.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::FILE* open_config_file() {
    const auto path = dos_resolve(CONFIG_NAME);
    return path ? std::fopen(path->c_str(), "rb") : nullptr;
}

const char* write_config_file(const void* header, size_t header_size, const void* record,
                              size_t record_size) {
    const auto target = dos_create_path(CONFIG_NAME);
    if (!target) return MSG_OPEN;
    std::string temporary;
    const int fd = create_temporary(*target, &temporary);
    if (fd < 0) return MSG_OPEN;

    const char* failure = nullptr;
    if (!write_all(fd, header, header_size))
        failure = MSG_WRITE_VERSION;
    else if (!write_all(fd, record, record_size) || ::fsync(fd) != 0)
        failure = MSG_WRITE;
    // The descriptor is closed even after a failure, but the earlier message wins.
    if (::close(fd) != 0 && !failure) failure = MSG_WRITE;
    if (!failure && ::rename(temporary.c_str(), target->c_str()) != 0) failure = MSG_WRITE;
    if (failure) ::unlink(temporary.c_str());
    return failure;
}
