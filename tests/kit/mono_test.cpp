/*
 * Checks the monochrome attribute mapping as a plain function over sample values, as a change to
 * cells already drawn, and as the mode videoinit picks when the backend reports no colours.
 */
#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/screen.h"
#include "kit/window.h"

namespace {

TEST(Mono, LightBackgroundsGiveBlackOnLightGreyOthersLightGreyOnBlack) {
    HeadlessKit kit;
    set_mono_mapping(true);
    struct Case {
        int attr, mapped;
    };
    // Backgrounds 2, 3, 6 and 7 count as light. The intensity bit (0x08) and the blink bit (0x80)
    // survive: 0xE9 is blinking, intense, on background 6, so it becomes 0xF8.
    const Case cases[] = {
        {0x00, 0x07}, {0x07, 0x07}, {0x1E, 0x0F}, {0x20, 0x70}, {0x3F, 0x78},
        {0x4E, 0x0F}, {0x5A, 0x0F}, {0x61, 0x70}, {0x7F, 0x78}, {0x70, 0x70},
        {0x9C, 0x8F}, {0xA0, 0xF0}, {0xE9, 0xF8}, {0xC4, 0x87}, {0xF0, 0xF0},
    };
    for (const Case& t : cases) EXPECT_EQ(mapattr(t.attr), t.mapped) << std::hex << t.attr;
    set_mono_mapping(false);
    for (const Case& t : cases) EXPECT_EQ(mapattr(t.attr), t.attr);
}

TEST(Mono, VideoParameterThreeMapsWhatIsAlreadyOnTheScreen) {
    HeadlessKit kit;
    ASSERT_NE(wopen(2, 2, 6, 20, BOX_DOUBLE, 0x1E, 0x3F), 0);
    wshadow(7);
    EXPECT_EQ(screen_cell(2, 2).attr, 0x1E);
    EXPECT_EQ(setvparam(3), 0);
    EXPECT_TRUE(mono_mapping());
    EXPECT_EQ(screen_cell(2, 2).attr, 0x0F);
    EXPECT_EQ(screen_cell(3, 3).attr, 0x78);
    EXPECT_EQ(screen_cell(7, 10).attr, 0x07);
    wclose();
    set_mono_mapping(false);
    EXPECT_EQ(screen_cell(3, 3), (Cell{' ', 0x07}));
}

class NoColours : public HeadlessBackend {
  public:
    bool has_colors() override { return false; }
};

TEST(Mono, ATerminalWithoutColoursIsMonochrome) {
    NoColours backend;
    kit_reset();
    kit_set_backend(&backend);
    videoinit();
    EXPECT_TRUE(mono_mapping());
    kit_reset();
    // kit_reset leaves the backend attached, so the local one is detached by hand before a
    // HeadlessKit takes over.
    kit_set_backend(nullptr);
    HeadlessKit kit;
    videoinit();
    EXPECT_FALSE(mono_mapping());
}

}  // namespace
