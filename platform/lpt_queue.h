// A port's unwritten bytes: appended at the tail, written from the head.
// The rest moves down only when the tail needs room and the buffer grows
// only past half full, so a byte is moved about once at most. Internal to
// the printer ports.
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
    // Room for n bytes at the tail, taken by commit(k), k <= n; nothing is
    // appended meanwhile, though pending bytes may be consumed.
    char* reserve(size_t n) {
        if (n > buffer_.size() - tail_) make_room(n);
        reserved_ = true;
        return buffer_.data() + tail_;
    }
    // False, queuing nothing, when clear() came after reserve().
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
