// A library file read a block at a time, its records taken where they lie in
// the block: the catalogue places its pictures straight from there, with no
// copy between the file and the cells. A file that can seek is read with
// the system's reads from where its stream stands, which is set behind what
// was read when this goes away; any other stream (a pipe, a stream in
// memory) through the stream itself. It reads ahead of what it hands out,
// so while it is in use nothing else reads the file; and it goes before the
// file is closed.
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
