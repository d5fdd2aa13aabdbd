#include "printer/prn_channel.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "printer/pas_string.h"
#include "tests/support/error_boxes.h"
#include "tests/support/scoped_env.h"

namespace {

// The ports' targets unset for the test, and as they were afterwards.
class Channel : public ScratchFolderTest {
  protected:
    ScopedEnv lpt1_{"VEXALO_LPT1", nullptr};
    ScopedEnv lpt2_{"VEXALO_LPT2", nullptr};
};

TEST_F(Channel, SendsEachKindOfOutputToThePortsTarget) {
    {
        PrnJob job;
        EXPECT_EQ(prn_putc(0, 0x1B), 0x90);
        const uint8_t pas[] = {3, 'A', 'B', 'C', 'Z'};
        prn_print_pas(0, pas);
        // A text with a conversion in it goes out as it stands.
        EXPECT_STREQ(prn_printf(0, "%s|%d\r\n", "50%s off", 7), "50%s off|7\r\n");
        prn_putc(1, 'x');  // another port, another target
    }
    EXPECT_EQ(read_file("LPT1.PRN"),
              "\x1B"
              "ABC50%s off|7\r\n");
    EXPECT_EQ(read_file("LPT2.PRN"), "x");
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(Channel, CountsTakenAsSignedAndBoundedToTheSlot) {
    const struct {
        uint8_t count;
        size_t sent;
    } cases[] = {{0, 0}, {1, 1}, {24, 24}, {25, 24}, {127, 24}, {128, 0}, {200, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.count));
        std::filesystem::remove("LPT1.PRN");
        prn_command cmd;
        std::memset(cmd.bytes, 'b', sizeof cmd.bytes);
        cmd.count = c.count;
        uint8_t pas[256];
        std::memset(pas, 'p', sizeof pas);
        pas[0] = c.count;
        {
            PrnJob job;
            prn_print_pas(0, &cmd);
            prn_print_pas(0, pas);
        }
        const size_t raw = static_cast<int8_t>(c.count) < 0 ? 0 : c.count;
        EXPECT_EQ(read_file("LPT1.PRN"), std::string(c.sent, 'b') + std::string(raw, 'p'));
    }
}

TEST_F(Channel, APortThatCannotBeOpenedIsReportedOncePerJob) {
    setenv("VEXALO_LPT1", "/nonexistent-folder/printer", 1);
    for (int job_number = 0; job_number < 2; ++job_number) {
        PrnJob job;
        for (int i = 0; i < 100; ++i) prn_putc(0, 'x');
    }
    const std::string expected =
        "LPT1: cannot open /nonexistent-folder/printer: No such file or directory";
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{expected, expected}));
}

TEST(PortName, NamesOnlyTheThreePorts) {
    EXPECT_STREQ(prnport_name(0), "LPT1");
    EXPECT_STREQ(prnport_name(1), "LPT2");
    EXPECT_STREQ(prnport_name(2), "LPT3");
    EXPECT_EQ(prnport_name(3), nullptr);
    EXPECT_EQ(prnport_name(-1), nullptr);
}

TEST(PasString, ToCMovesTheBytesDownAndEndsThem) {
    uint8_t buf[5] = {3, 'A', 'B', 'C', 'Q'};
    pas_to_c(buf);
    EXPECT_EQ(std::memcmp(buf, "ABC\0Q", 5), 0);

    uint8_t negative[4] = {200, 'A', 'B', 'C'};
    pas_to_c(negative);
    EXPECT_EQ(negative[0], 0);
    EXPECT_EQ(negative[1], 'A');
}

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
