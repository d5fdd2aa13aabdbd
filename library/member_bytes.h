// The bytes of one archive member, taken out of its archive without
// unpacking anything the user sees: in memory up to a bound, else in an
// unnamed temporary file that goes when this does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct archive;

class MemberBytes {
  public:
    // A member larger than this goes to a temporary file.
    static constexpr size_t MEMORY_BOUND = 4 * 1024 * 1024;

    MemberBytes() = default;
    MemberBytes(const MemberBytes&) = delete;
    MemberBytes& operator=(const MemberBytes&) = delete;
    MemberBytes(MemberBytes&& other) noexcept;
    MemberBytes& operator=(MemberBytes&& other) noexcept;
    ~MemberBytes();

    // Reads the data of the entry the archive stands at (straight to a
    // temporary file with to_file); false with *error set when it is
    // damaged, encrypted or cannot be stored.
    bool read_entry(archive* from, std::string* error, bool to_file = false);
    // The bytes held in memory.
    size_t memory_held() const { return memory_.size(); }
    // The bytes of a host file (for tests and the fuzz target).
    void assign(const uint8_t* data, size_t size);

    // A stream reading the bytes from their start, closed by the caller
    // before this goes; null with errno set when none can be made.
    std::FILE* open_stream() const;
    // The same, with a copy of its own: it may outlive this.
    std::FILE* take_stream() const;
    // A reader over the bytes for a nested archive; null when they are not
    // one that can be read.
    archive* open_archive() const;

    uint64_t size() const { return size_; }

  private:
    bool spill(std::string* error);
    bool append(const void* data, size_t n, std::string* error);

    std::vector<uint8_t> memory_;
    int fd_ = -1;  // the temporary file, once the bytes outgrew memory
    uint64_t size_ = 0;
};

// A reader of every archive and disc-image format, and every compression,
// that the scanner accepts; without a passphrase, so that an encrypted
// member fails to read instead of asking for one.
archive* new_archive_reader();
