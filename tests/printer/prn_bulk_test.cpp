// Runs of bytes through the channel: the same stream and the same error box
// as the bytes sent one by one.
#include "printer/prn_bulk.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "printer/prn_channel.h"
#include "tests/support/error_boxes.h"
#include "tests/support/scoped_env.h"

namespace {

// The ports' targets unset for the test, and as they were afterwards.
class Bulk : public ScratchFolderTest {
  protected:
    ScopedEnv lpt1_{"VEXALO_LPT1", nullptr};
    ScopedEnv lpt2_{"VEXALO_LPT2", nullptr};
};

TEST_F(Bulk, RunsAndSingleBytesGoToTheirPortInOrder) {
    const std::string big(70000, 'b');  // more than the port queues at once
    {
        PrnJob job;
        EXPECT_EQ(prn_write(0, "\x1B@", 2), 0x90);
        EXPECT_EQ(prn_putc(0, 'x'), 0x90);
        EXPECT_EQ(prn_write(0, big.data(), big.size()), 0x90);
        prn_write(0, "y", 1);
        prn_write(1, "", 0);  // nothing, not even an empty file
    }
    EXPECT_EQ(read_file("LPT1.PRN"), "\x1B@x" + big + "y");
    EXPECT_FALSE(std::filesystem::exists("LPT2.PRN"));
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(Bulk, APortThatCannotBeOpenedIsReportedOncePerJobInTheErrorBox) {
    setenv("VEXALO_LPT2", "/nonexistent-folder/printer", 1);
    for (int job_number = 0; job_number < 2; ++job_number) {
        PrnJob job;
        EXPECT_EQ(prn_write(1, "abc", 3), 0x08);
        EXPECT_EQ(prn_write(1, "d", 1), 0x08);
    }
    const std::string expected =
        "LPT2: cannot open /nonexistent-folder/printer: No such file or directory";
    EXPECT_EQ(boxes.messages, (std::vector<std::string>{expected, expected}));
}

}  // namespace
