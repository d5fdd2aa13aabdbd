/*
 * Turns DOS names into host paths and wraps one stdio stream for raw bytes. Each open call closes
 * the old stream first, so a failed open leaves the object closed with an empty path. Without a
 * stream, the other calls return their failure value instead of using a null pointer.
 */
#include "platform/dos_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/dos_names.h"

bool DosFile::open(const std::string& path, const char* mode) {
    close();
    file_ = std::fopen(path.c_str(), mode);
    if (!file_) return false;
    struct stat st;
    // fopen can succeed on a directory when reading, and only the later reads would fail. errno is
    // set after close(), since fclose may change it.
    if (fstat(fileno(file_), &st) == 0 && S_ISDIR(st.st_mode)) {
        close();
        errno = EISDIR;
        return false;
    }
    path_ = path;
    return true;
}

bool DosFile::open_read(std::string_view dos_path) {
    close();
    auto path = dos_resolve(dos_path);
    if (!path) {
        errno = ENOENT;
        return false;
    }
    // The e asks for close-on-exec, so a command started later does not inherit the descriptor.
    return open(*path, "rbe");
}

bool DosFile::open_data(std::string_view dos_name) {
    close();
    auto path = data_file_path(dos_name);
    if (!path) {
        errno = ENOENT;
        return false;
    }
    return open(*path, "rbe");
}

bool DosFile::open_write(std::string_view dos_path) {
    close();
    auto path = dos_create_path(dos_path);
    if (!path) {
        errno = ENOENT;
        return false;
    }
    return open(*path, "wbe");
}

bool DosFile::open_bytes(const void* data, size_t n) {
    close();
    file_ = fmemopen(const_cast<void*>(data), n, "rb");
    return file_ != nullptr;
}

void DosFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

size_t DosFile::read(void* buffer, size_t n) {
    if (!file_ || n == 0) return 0;
    return std::fread(buffer, 1, n, file_);
}

int DosFile::getc() {
    return file_ ? std::fgetc(file_) : -1;
}

bool DosFile::write(const void* data, size_t n) {
    if (!file_) return false;
    if (n == 0) return true;
    // Flushing on each write makes a full disk show up here, not at close().
    return std::fwrite(data, 1, n, file_) == n && std::fflush(file_) == 0;
}

bool DosFile::rewind() {
    return seek(0);
}

bool DosFile::seek(long offset) {
    return file_ && std::fseek(file_, offset, SEEK_SET) == 0;
}

long DosFile::tell() {
    return file_ ? std::ftell(file_) : -1;
}

long DosFile::size() {
    // Bytes opened by open_bytes have no descriptor, so their size is -1.
    struct stat st;
    if (!file_ || fstat(fileno(file_), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool DosFile::eof() const {
    return !file_ || std::feof(file_);
}

bool DosFile::error() const {
    return !file_ || std::ferror(file_);
}
