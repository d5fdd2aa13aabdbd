/*
 * Frees tail space for append() and reserve() by growing or compacting the buffer.
 */
#include "platform/lpt_queue.h"

#include <algorithm>

void LptQueue::make_room(size_t n) {
    const size_t kept = pending();
    // With 3000 bytes kept and 2000 more wanted, an 8192-byte buffer grows to 16384.
    if ((kept + n) * 2 > buffer_.size())
        buffer_.resize(std::max({buffer_.size() * 2, (kept + n) * 2, size_t{4096}}));
    std::memmove(buffer_.data(), buffer_.data() + head_, kept);
    head_ = 0;
    tail_ = kept;
}
