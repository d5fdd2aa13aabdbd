/*
 * Sends runs of bytes to the printer ports within a PrnJob and checks the target files, the
 * returned status and the failure reports. It also covers the port names and the helpers for
 * strings that start with a length byte.
 */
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

TEST_F(Channel, RunsGoToEachPortsTargetInOrder) {
    {
        // The files are read only after this scope has ended the job.
        PrnJob job;
        EXPECT_EQ(prn_write(0, "\x1B@", 2), 0x90);
        EXPECT_EQ(prn_write(1, "x", 1), 0x90);  // another port, another target
        // The percent sign and the line end must arrive unchanged, so the run is not treated as a
        // format string or as text.
        EXPECT_EQ(prn_write(0, "50%s off\r\n", 10), 0x90);
        EXPECT_EQ(prn_write(2, "", 0), 0x90);  // nothing, not even an empty file
    }
    EXPECT_EQ(read_file("LPT1.PRN"), "\x1B@50%s off\r\n");
    EXPECT_EQ(read_file("LPT2.PRN"), "x");
    EXPECT_FALSE(std::filesystem::exists("LPT3.PRN"));
}

TEST_F(Channel, APortThatCannotBeOpenedGoesToTheInstalledHandlerOncePerJob) {
    std::vector<std::string> reports;
    // The handler refers to the local list, so it has to be removed again before the test returns.
    prn_set_failure_handler([&](const LptFailure& f) { reports.push_back(f.text()); });
    setenv("VEXALO_LPT1", "/nonexistent-folder/printer", 1);
    for (int job_number = 0; job_number < 2; ++job_number) {
        PrnJob job;
        // A hundred failing writes all return 0x08 but lead to one report; the second job reports
        // again, which gives two in total.
        for (int i = 0; i < 100; ++i) EXPECT_EQ(prn_write(0, "x", 1), 0x08);
    }
    prn_set_failure_handler(nullptr);
    const std::string expected =
        "LPT1: cannot open /nonexistent-folder/printer: No such file or directory";
    EXPECT_EQ(reports, (std::vector<std::string>{expected, expected}));
    EXPECT_TRUE(boxes.messages.empty()) << "no box unless the program installs one";
}

TEST(PortName, NamesOnlyTheThreePorts) {
    EXPECT_STREQ(prnport_name(0), "LPT1");
    EXPECT_STREQ(prnport_name(1), "LPT2");
    EXPECT_STREQ(prnport_name(2), "LPT3");
    // Numbers outside 0 to 2 give a null pointer, so callers must check before using the name.
    EXPECT_EQ(prnport_name(3), nullptr);
    EXPECT_EQ(prnport_name(-1), nullptr);
}

TEST(PasString, ToCMovesTheBytesDownAndEndsThem) {
    // The fifth byte lies beyond the string and must survive: the three letters move down by one
    // and the terminator takes the freed place.
    uint8_t buf[5] = {3, 'A', 'B', 'C', 'Q'};
    pas_to_c(buf);
    EXPECT_EQ(std::memcmp(buf, "ABC\0Q", 5), 0);

    // As a signed byte 200 is -56, and a negative length gives an empty string without moving
    // anything.
    uint8_t negative[4] = {200, 'A', 'B', 'C'};
    pas_to_c(negative);
    EXPECT_EQ(negative[0], 0);
    EXPECT_EQ(negative[1], 'A');
}

// The length byte is copied along with the text, so length 3 copies 4 bytes, while 200 counts as
// negative and copies the length byte alone.
TEST(PasString, CopyTakesCountPlusOneBytes) {
    const struct {
        uint8_t count;
        size_t copied;
    } cases[] = {{0, 1}, {3, 4}, {200, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.count));
        uint8_t src[8] = {c.count, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
        uint8_t dst[8];
        // The dots show where the copy stopped.
        std::memset(dst, '.', sizeof dst);
        strcpypas(dst, src);
        EXPECT_EQ(std::memcmp(dst, src, c.copied), 0);
        for (size_t i = c.copied; i < sizeof dst; ++i) EXPECT_EQ(dst[i], '.') << i;
    }
}

}  // namespace
