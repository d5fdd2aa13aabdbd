// The background window: the logo's faces and shadows, the maker block, in
// the colours the logo colour gives them.
#include "ui/frame.h"

#include <gtest/gtest.h>

#include <set>

#include "config/config_rec.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "ui_test_support.h"

namespace {

class FrameTest : public ::testing::Test, public UiTest {};

constexpr uint8_t SHADE = 177, FULL = 219, LOWER = 220, UPPER = 223;

TEST_F(FrameTest, LogoAndMakerColoursFollowTheBackground) {
    struct Case {
        window_color logo;
        uint8_t face, shadow, maker;
    };
    const Case cases[] = {
        {{0x00, 1, 0}, 0x01, 0x07, 0x07},   // black: light grey shadows and maker
        {{0x00, 9, 0}, 0x09, 0x0F, 0x07},   // bright face: the shadows turn white
        {{0x20, 1, 0}, 0x21, 0x20, 0x20},   // any other background: black
        {{0x10, 14, 0}, 0x1E, 0x18, 0x10},  // bright face: dark grey shadows
    };
    for (const Case& c : cases) {
        vexalo_cfg.logo_color = c.logo;
        open_back_wind();
        std::set<uint8_t> face_attrs, shadow_attrs;
        for (int row = 1; row <= 6; ++row) {
            for (int col = 0; col < 80; ++col) {
                const Cell cell = screen_cell(row, col);
                if (cell.ch == ' ') continue;
                EXPECT_GE(col, 17) << "row " << row;
                if (cell.ch == SHADE) face_attrs.insert(cell.attr);
                if (cell.ch == FULL || cell.ch == LOWER || cell.ch == UPPER)
                    shadow_attrs.insert(cell.attr);
            }
        }
        EXPECT_EQ(face_attrs, std::set<uint8_t>{c.face});
        EXPECT_EQ(shadow_attrs, std::set<uint8_t>{c.shadow});
        EXPECT_EQ(screen_text(5, 65, 11), "Version 2.7");
        EXPECT_EQ(screen_cell(5, 65).attr, c.shadow);
        EXPECT_EQ(screen_cell(13, 40).attr, c.maker);
        EXPECT_EQ(screen_cell(0, 0), (Cell{' ', static_cast<uint8_t>(c.logo.bg | c.logo.fg)}));
        wclose();
    }
}

TEST_F(FrameTest, LetteringKeepsItsRowsAndColumns) {
    open_back_wind();
    // The block capitals end by column 64, the version after one blank.
    for (int row = 1; row <= 6; ++row) {
        if (row == 5) continue;
        for (int col = 65; col < 80; ++col)
            EXPECT_EQ(screen_cell(row, col).ch, ' ') << row << "," << col;
    }
    EXPECT_EQ(screen_cell(5, 64).ch, ' ');
    // The bottom row holds only the shadow under the letters.
    for (int col = 0; col < 80; ++col) {
        const uint8_t ch = screen_cell(6, col).ch;
        EXPECT_TRUE(ch == ' ' || ch == UPPER) << col;
    }
    // "by" stands before the maker's name, whose rows share their columns.
    const std::string name_top = screen_text(13), name_mid = screen_text(14);
    const size_t by = name_mid.find("by ");
    ASSERT_NE(by, std::string::npos);
    EXPECT_EQ(name_top.find_first_not_of(' '), by + 3);
    const size_t right = name_top.find_last_not_of(' ');
    EXPECT_EQ(name_mid.find_last_not_of(' '), right);
    EXPECT_EQ(screen_text(15).find_last_not_of(' '), right);
    // The second word is 68 columns wide, centred; rows 16 and 20 stay empty.
    const std::string word = screen_text(17);
    EXPECT_EQ(word.find_first_not_of(' '), 6u);
    EXPECT_EQ(word.find_last_not_of(' '), 73u);
    EXPECT_EQ(screen_text(16), std::string(80, ' '));
    EXPECT_EQ(screen_text(20), std::string(80, ' '));
    EXPECT_NE(screen_text(21), std::string(80, ' ')) << "the tagline";
    EXPECT_NE(screen_text(23), std::string(80, ' ')) << "the notice line";
    EXPECT_EQ(screen_text(22), std::string(80, ' '));
}

}  // namespace
