#include "print/library_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// The descriptor takes over from where the stream stands (past what the
// stream itself has buffered) when the file can seek.
LibraryStream::LibraryStream(std::FILE* file) : file_(file), bytes_(new uint8_t[BLOCK]) {
    const int fd = fileno(file);
    const long at = fd >= 0 ? std::ftell(file) : -1;
    if (at >= 0 && lseek(fd, at, SEEK_SET) == at) {
        fd_ = fd;
        start_ = at;
    }
}

// The stream is left where the reads ended, as if it had read the bytes.
LibraryStream::~LibraryStream() {
    if (fd_ >= 0) std::fseek(file_, start_ + read_, SEEK_SET);
}

size_t LibraryStream::read_some(size_t n) {
    if (fd_ < 0) return fread_unlocked(bytes_.get() + end_, 1, n, file_);
    for (;;) {
        const ssize_t got = read(fd_, bytes_.get() + end_, n);
        if (got >= 0) {
            read_ += got;
            return static_cast<size_t>(got);
        }
        if (errno == EINTR) continue;
        failed_ = true;
        return 0;
    }
}

// What is left moves to the front, and the block is filled behind it until
// n bytes are there or the file gives no more.
void LibraryStream::fill(size_t n) {
    std::memmove(bytes_.get(), bytes_.get() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    while (end_ < n && !drained_) {
        const size_t got = read_some(BLOCK - end_);
        end_ += got;
        drained_ = got == 0;
    }
}
