// A library file read a block at a time, its records taken where they lie in
// the block: the catalogue places its pictures straight from there, with no
// copy between the file and the cells. The block is read into from the
// file's stream, whose own small buffer large reads pass by. It reads ahead
// of what it hands out, so while it is in use nothing else reads the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class LibraryStream {
  public:
    // Holds the largest shape record (4 + 32,767 bytes) with room to spare.
    static constexpr size_t BLOCK = 64 * 1024;

    explicit LibraryStream(std::FILE* file) : file_(file), bytes_(new uint8_t[BLOCK]) {}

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
    bool failed() const { return std::ferror(file_) != 0; }

  private:
    void fill(size_t n);

    std::FILE* file_;
    std::unique_ptr<uint8_t[]> bytes_;
    size_t at_ = 0, end_ = 0;
    bool drained_ = false;
};
