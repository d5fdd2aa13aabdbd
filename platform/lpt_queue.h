// The bytes of a printer port not yet written: added at the tail, written
// from the head. Writing only moves the head; the bytes left are moved down
// when the tail needs room, and the buffer grows only when they fill half of
// it, so each byte is moved at most about once. Internal to the printer ports.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

class LptQueue {
  public:
    size_t pending() const { return tail_ - head_; }
    const char* front() const { return buffer_.data() + head_; }

    void append(const void* bytes, size_t n) {
        if (n == 0) return;
        if (n > buffer_.size() - tail_) make_room(n);
        std::memcpy(buffer_.data() + tail_, bytes, n);
        tail_ += n;
    }
    // The first n pending bytes were written.
    void consume(size_t n) {
        head_ += n;
        if (head_ == tail_) clear();
    }
    void clear() { head_ = tail_ = 0; }

  private:
    void make_room(size_t n);

    std::vector<char> buffer_;
    size_t head_ = 0, tail_ = 0;
};
