// Pascal strings of the printer definitions: counted, moved and copied.
#include "printer/pas_string.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The text moves down over the count, and the closing zero takes the place of the last letter, so
// Q behind it stays. A count of 200 is -56 as a signed byte and gives an empty string.
TEST(PasString, ToCMovesTheBytesDownAndEndsThem) {
    uint8_t buf[5] = {3, 'A', 'B', 'C', 'Q'};
    pas_to_c(buf);
    EXPECT_EQ(std::memcmp(buf, "ABC\0Q", 5), 0);

    uint8_t negative[4] = {200, 'A', 'B', 'C'};
    pas_to_c(negative);
    EXPECT_EQ(negative[0], 0);
    EXPECT_EQ(negative[1], 'A');
}

// The dots show where copying stopped: a count of 3 moves 4 bytes, while 200, negative when
// signed, moves the count alone.
TEST(PasString, CopyTakesCountPlusOneBytes) {
    const struct {
        uint8_t count;
        size_t copied;
    } cases[] = {{0, 1}, {3, 4}, {200, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.count));
        uint8_t src[8] = {c.count, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
        uint8_t dst[8];
        std::memset(dst, '.', sizeof dst);
        strcpypas(dst, src);
        EXPECT_EQ(std::memcmp(dst, src, c.copied), 0);
        for (size_t i = c.copied; i < sizeof dst; ++i) EXPECT_EQ(dst[i], '.') << i;
    }
}

}  // namespace
