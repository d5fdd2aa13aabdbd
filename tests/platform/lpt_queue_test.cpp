// The port queue against a plain string model: whatever the pattern of
// additions (copied in, or built in place in room that a partial write may
// empty the queue around) and partial writes, the pending bytes are the
// ones not yet taken, in order.
#include "platform/lpt_queue.h"

#include <gtest/gtest.h>

#include <cstring>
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
            const size_t take = std::min<size_t>(gen() % (p.max_take + 1), model.size());
            if (step % 2 == 0) {
                queue.append(bytes.data(), bytes.size());
            } else {
                // Room for more than is built; a write lands before the commit.
                char* room = queue.reserve(bytes.size() + 16);
                std::memcpy(room, bytes.data(), bytes.size());
                queue.consume(take);
                model.erase(0, take);
                ASSERT_TRUE(queue.commit(bytes.size()));
            }
            model += bytes;
            ASSERT_EQ(queue.pending(), model.size());
            ASSERT_EQ(std::string(queue.front(), queue.pending()), model);
            if (step % 2 == 0) {
                queue.consume(take);
                model.erase(0, take);
            }
        }
        ASSERT_EQ(std::string(queue.front(), queue.pending()), model);
        queue.reserve(10);
        queue.clear();
        EXPECT_FALSE(queue.commit(10)) << "a clear drops the room given";
        EXPECT_EQ(queue.pending(), 0u);
    }
}

}  // namespace
