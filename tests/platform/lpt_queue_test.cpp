// The port queue against a plain string model: whatever the pattern of
// additions and partial writes, the pending bytes are the ones not yet
// taken, in order.
#include "platform/lpt_queue.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(LptQueue, PendingBytesFollowAdditionsAndPartialWritesInOrder) {
    const struct {
        size_t max_add, max_take;
    } patterns[] = {
        {10, 10},        // balanced small runs
        {5000, 4000},    // a target slower than the printing: the queue grows
        {1000, 100000},  // a fast target: emptied often
        {70000, 60000},  // runs larger than the buffer
    };
    for (const auto& p : patterns) {
        SCOPED_TRACE(testing::Message() << p.max_add << "/" << p.max_take);
        std::mt19937 gen(static_cast<unsigned>(p.max_add * 7 + p.max_take));
        LptQueue queue;
        std::string model;
        size_t next = 0;
        for (int step = 0; step < 150; ++step) {
            std::string bytes(gen() % (p.max_add + 1), '\0');
            for (char& c : bytes) c = static_cast<char>(next++ * 13 % 251);
            queue.append(bytes.data(), bytes.size());
            model += bytes;
            const size_t take = std::min<size_t>(gen() % (p.max_take + 1), model.size());
            ASSERT_EQ(queue.pending(), model.size());
            ASSERT_EQ(std::string(queue.front(), queue.pending()), model);
            queue.consume(take);
            model.erase(0, take);
        }
        ASSERT_EQ(std::string(queue.front(), queue.pending()), model);
        queue.clear();
        EXPECT_EQ(queue.pending(), 0u);
    }
}

}  // namespace
