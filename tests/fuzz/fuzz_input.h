// The fuzz input read front to back; what is missing reads as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/byte_sink.h"

// Printer bytes thrown away as they come: memory stays flat whatever the
// input makes the catalogue send.
class DiscardSink : public ByteSink {
  public:
    void write(const void*, size_t) override {}
};

struct FuzzInput {
    const uint8_t* data;
    size_t size;
    // Fills n bytes of into and returns how many came from the input.
    size_t take(void* into, size_t n) {
        const size_t got = n < size ? n : size;
        std::memset(into, 0, n);
        if (got) std::memcpy(into, data, got);
        data += got, size -= got;
        return got;
    }
    uint8_t byte() {
        uint8_t b;
        take(&b, 1);
        return b;
    }
};

// A memory file of the bytes, for readers that take a stream; an empty one
// reads from /dev/null (fmemopen refuses a size of 0).
inline std::FILE* open_bytes(const uint8_t* bytes, size_t n) {
    std::FILE* f =
        n ? fmemopen(const_cast<uint8_t*>(bytes), n, "rb") : std::fopen("/dev/null", "rb");
    if (!f) std::abort();
    return f;
}
