// A library file read a block at a time, records used in place so pictures
// go from the block to the cells uncopied. A seekable file is read with
// read(2) and its stream set behind what was used on destruction; pipes and
// memory streams go through stdio. It reads ahead: nothing else may read the
// file meanwhile, and it must go before the file is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class LibraryStream {
  public:
    // Holds the largest shape record (4 + 32,767 bytes) with room to spare.
    static constexpr size_t BLOCK = 64 * 1024;

    explicit LibraryStream(std::FILE* file);
    ~LibraryStream();
    LibraryStream(const LibraryStream&) = delete;
    LibraryStream& operator=(const LibraryStream&) = delete;

    // At least n bytes (n at most BLOCK) at data(), or all that are left of
    // the file: how many of the n are there.
    size_t ensure(size_t n) {
        if (end_ - at_ < n) fill(n);
        return end_ - at_ < n ? end_ - at_ : n;
    }
    const uint8_t* data() const { return bytes_.get() + at_; }
    // The first n bytes at data() were taken.
    void skip(size_t n) { at_ += n; }
    // Whether reading the file failed (rather than met its end).
    bool failed() const { return failed_ || std::ferror(file_) != 0; }

  private:
    void fill(size_t n);
    // Up to n bytes into the block behind what it holds: how many, 0 at the
    // end of the file or on a failure.
    size_t read_some(size_t n);

    std::FILE* file_;
    int fd_ = -1;     // the file's descriptor, when it is read directly
    long start_ = 0;  // where the direct reads began in the file
    long read_ = 0;   // the bytes they took
    std::unique_ptr<uint8_t[]> bytes_;
    size_t at_ = 0, end_ = 0;
    bool drained_ = false, failed_ = false;
};
