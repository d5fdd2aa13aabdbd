// The product overview window as the user sees it while it waits.
#include "ui/overview.h"

#include <gtest/gtest.h>

#include "config/config_rec.h"
#include "kit/keys.h"
#include "kit/window.h"
#include "ui_test_support.h"

namespace {

class OverviewTest : public ::testing::Test, public UiTest {};

TEST_F(OverviewTest, WindowTextsAndTheKeyThatClosesIt) {
    // The key is queued first because vexalo_info() does not return until the window has been
    // answered; the checks below then find the window closed and the key used up.
    backend().key(char_key('z'));
    vexalo_info();
    EXPECT_EQ(wcount(), 0);
    EXPECT_EQ(backend().pending(), 0u);
    ASSERT_EQ(backend().screens.size(), 1u);
    const auto& rows = backend().screens[0];
    // The top border fills 64 columns from column 8: a corner, 21 dashes, the 20-character title,
    // 21 dashes, a corner.
    EXPECT_EQ(rows[3].substr(8, 64), "\xDA" + std::string(21, '\xC4') + "[ Product Overview ]" +
                                         std::string(21, '\xC4') + "\xBF");
    // Inside the border 62 columns remain, so the 40-character line is centred by 11 blanks on
    // either side.
    EXPECT_EQ(
        rows[5].substr(9, 62),
        std::string(11, ' ') + "Vexalo Version 2.7 by TULMA Technologies" + std::string(11, ' '));
    EXPECT_EQ(rows[7].substr(13, 53), "Vexalo consists of a family of utilities for managing");
    EXPECT_EQ(rows[12].substr(19, 47), "Broderbund.  PrintMaster(tm) and NewsMaster(tm)");
    EXPECT_EQ(rows[16].substr(19, 40), "related to TULMA Technologies or Vexalo.");
    EXPECT_EQ(rows[18].substr(13, 37), "Press F1 (help) for more information.");
    EXPECT_EQ(rows[20].substr(27, 25), "Press any key to continue");
    EXPECT_EQ(rows[21].substr(8, 64), "\xC0" + std::string(62, '\xC4') + "\xD9");
}

}  // namespace
