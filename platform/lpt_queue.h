// The bytes of a printer port not yet written: added at the tail, written
// from the head. Writing only moves the head; the bytes left are moved down
// when the tail needs room, and the buffer grows only when they fill half of
// it, so each byte is moved at most about once. Bytes may also be built in
// place: reserve() gives room at the tail, commit() takes what was written
// there. Internal to the printer ports.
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
    // Room for n bytes at the tail, to be filled in place and taken by
    // commit(k), k <= n. Until then nothing may be appended; writing the
    // pending bytes meanwhile leaves the room where it is.
    char* reserve(size_t n) {
        if (n > buffer_.size() - tail_) make_room(n);
        reserved_ = true;
        return buffer_.data() + tail_;
    }
    // The first n bytes of the room are queued; false (nothing queued) when
    // the queue was cleared since the room was given.
    bool commit(size_t n) {
        if (!reserved_) return false;
        reserved_ = false;
        tail_ += n;
        return true;
    }
    // The first n pending bytes were written.
    void consume(size_t n) {
        head_ += n;
        if (head_ == tail_ && !reserved_) clear();
    }
    // Drops every pending byte, and the room given.
    void clear() {
        head_ = tail_ = 0;
        reserved_ = false;
    }

  private:
    void make_room(size_t n);

    std::vector<char> buffer_;
    size_t head_ = 0, tail_ = 0;
    bool reserved_ = false;
};
