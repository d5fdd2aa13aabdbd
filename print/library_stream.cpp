#include "print/library_stream.h"

#include <cstring>

// What is left moves to the front, and the block is filled behind it until
// n bytes are there or the file gives no more.
void LibraryStream::fill(size_t n) {
    std::memmove(bytes_.get(), bytes_.get() + at_, end_ - at_);
    end_ -= at_;
    at_ = 0;
    while (end_ < n && !drained_) {
        const size_t got = fread_unlocked(bytes_.get() + end_, 1, BLOCK - end_, file_);
        end_ += got;
        drained_ = got == 0;
    }
}
