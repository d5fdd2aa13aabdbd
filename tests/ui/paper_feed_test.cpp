/*
 * Checks the exact bytes sent to the printer: 12 for a form feed, then 13 and 10 for a line feed.
 */
#include "ui/paper_feed.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/print_env.h"

namespace {

TEST(PaperFeed, FormFeedAndLineFeedAreOperationsOfTheirOwn) {
    TempDir dir;
    PrinterCapture capture(dir);
    print_formfeed();
    EXPECT_EQ(capture.bytes(), (std::vector<uint8_t>{12}));
    print_linefeed();
    EXPECT_EQ(capture.bytes(), (std::vector<uint8_t>{12, 13, 10}));
}

}  // namespace
