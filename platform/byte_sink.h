// Where a run's bytes go: a printer port, or memory (tests, the renderer in
// process). A sink that fails drops the rest and reports it its own way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    virtual void write(const void* bytes, size_t n) = 0;
    // Room for n bytes built in place, taken by commit(k), k <= n; null:
    // use write. Nothing else is written between the two.
    virtual char* reserve(size_t n) {
        (void)n;
        return nullptr;
    }
    virtual void commit(size_t k) { (void)k; }
    // A polling point: a device is handed what it takes now, without waiting.
    virtual void flush() {}
    // The run is sent: waits until a device has taken it. False when the
    // wait gave way to waiting input; the caller looks and calls again.
    virtual bool finish() { return true; }
};

// The bytes kept in memory, built in place at the vector's end.
class VectorSink : public ByteSink {
  public:
    void write(const void* bytes, size_t n) override {
        const auto* b = static_cast<const uint8_t*>(bytes);
        this->bytes.insert(this->bytes.end(), b, b + n);
    }
    char* reserve(size_t n) override {
        reserved_at_ = this->bytes.size();
        this->bytes.resize(reserved_at_ + n);
        return reinterpret_cast<char*>(this->bytes.data() + reserved_at_);
    }
    void commit(size_t k) override { this->bytes.resize(reserved_at_ + k); }

    std::vector<uint8_t> bytes;

  private:
    size_t reserved_at_ = 0;
};
