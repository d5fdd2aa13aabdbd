/*
 * Builds configuration files in two old layouts as raw bytes, has get_config upgrade them, and
 * compares the resulting record field by field. OldFile is the byte buffer that version1 and
 * version2 fill. The fixture's load writes it to disk, reads it into a Guarded record and checks
 * what both versions have in common, so a test only states what is particular to its layout. The
 * last test damages the two stock files with overlong texts and counts before loading them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "config/config_file.h"
#include "config/config_rec.h"
#include "tests/support/error_boxes.h"

namespace {

const std::string UPGRADED =
    "Older version of configuration file was found and automatically upgraded";

// An old record under construction, byte by byte.
struct OldFile {
    std::string bytes;
    explicit OldFile(size_t size) : bytes(size, '\0') {}
    // Replaces as many bytes as it inserts, so the file keeps its size as long as the text ends
    // inside it. A literal passed here ends at its first NUL, so it can't carry zero bytes.
    void put(size_t offset, const std::string& s) { bytes.replace(offset, s.size(), s); }
    void word(size_t offset, int value) {
        // Low byte first: 7 becomes 07 00, and -3 becomes FD FF. The braces build a string of
        // exactly two chars, zeros included.
        put(offset, {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)});
    }
    void color(size_t offset, window_color c) {
        put(offset, {reinterpret_cast<const char*>(&c), sizeof c});
    }
    // A count byte, then the text without a terminator. Slots that are 11 bytes apart therefore
    // have room for 10 bytes of text.
    void pas(size_t offset, const std::string& s) { put(offset, static_cast<char>(s.size()) + s); }
};

// Version 1: no header, 392 bytes, length-prefixed texts.
OldFile version1() {
    OldFile f(392);
    f.pas(0, "C:\\ART\\");
    f.color(68, {16, 2, 3});    // help
    f.color(74, {32, 4, 5});    // current field
    f.color(80, {48, 6, 7});    // data entry
    f.color(86, {64, 8, 9});    // selection bar
    f.color(92, {80, 10, 11});  // menu
    f.color(98, {96, 12, 13});  // not read
    f.color(104, {0, 14, 15});  // status
    f.pas(110, "Star NX-10");
    f.word(141, 7);
    f.put(143, "\x01\x02\x04\x08\x10\x20\x40\x80");
    for (int i = 0; i < 11; ++i)
        f.pas(151 + 11 * i, std::string("\x1B") + static_cast<char>('a' + i));
    // The trailing NUL is part of the command and is counted, so each of these slots starts with a
    // count of 4.
    for (int i = 0; i < 8; ++i)
        f.pas(272 + 11 * i, std::string("\x1BK") + static_cast<char>(i) + '\0');
    return f;
}

// Version 2: "v", 2, then 557 bytes, NUL-terminated texts.
OldFile version2() {
    OldFile f(2 + 557);
    f.put(0, "v\x02");
    f.put(2 + 0, "C:\\PM\\");
    f.put(2 + 61, "C:\\NM\\");
    f.put(2 + 122, "C:\\PS\\");
    // The second number is the index itself, so no two of the fourteen colours are equal and a
    // swapped pair would show.
    for (int i = 0; i < 14; ++i)
        f.color(2 + 187 + 6 * i,
                {static_cast<uint16_t>(16 * (i % 8)), static_cast<uint16_t>(i), 1});
    f.put(2 + 271, "Okidata ML-92");
    f.word(2 + 302, 8);
    f.put(2 + 304, "\x80\x40\x20\x10\x08\x04\x02\x01");
    f.word(2 + 312, 5);
    f.word(2 + 314, 6);
    for (int i = 0; i < 11; ++i)
        f.pas(2 + 316 + 11 * i, std::string(1, static_cast<char>('A' + i)));
    for (int i = 0; i < 8; ++i) f.pas(2 + 437 + 11 * i, "\x1B*\x05");
    f.word(2 + 525, 1);
    f.put(2 + 527, "\x03\x02\x03\x03");
    return f;
}

// The record with guards around it, so that a write outside it shows.
struct Guarded {
    uint8_t before[64];
    config_rec cfg;
    uint8_t after[64];
    Guarded() {
        std::memset(before, 0x5A, sizeof before);
        std::memset(after, 0x5A, sizeof after);
        // Zeroed before init_config, so that bytes it leaves alone have a known value and its own
        // settings survive.
        std::memset(&cfg, 0, sizeof cfg);
        init_config(&cfg);
    }
    bool intact() const {
        for (uint8_t b : before)
            if (b != 0x5A) return false;
        for (uint8_t b : after)
            if (b != 0x5A) return false;
        return true;
    }
};

class Upgrade : public ScratchFolderTest {
  protected:
    // Loads the old file into g.cfg, expecting the upgrade to succeed.
    void load(const OldFile& f, Guarded& g) {
        write_file("VEXALO.CFG", f.bytes);
        // Neither value is the one expected after the load (0 and 1), which proves that the
        // upgrade sets both fields.
        g.cfg.prn_port = 2;
        g.cfg.printer.graphics_mode = 9;
        // ASSERT_EQ leaves the function with a plain return, so load has to return void.
        ASSERT_EQ(get_config(&g.cfg), 0);
        // The whole list is compared, so a second message or one left from an earlier load fails
        // here.
        EXPECT_EQ(boxes.messages, std::vector<std::string>{UPGRADED});
        EXPECT_EQ(cfgchanged, 1);
        EXPECT_TRUE(g.intact());
        EXPECT_EQ(+g.cfg.prn_port, 0);
        EXPECT_EQ(+g.cfg.printer.graphics_mode, 1);
    }
};

bool same(const window_color& a, const window_color& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(Upgrade, Version1SpreadsItsOneDirectoryAndColours) {
    Guarded g;
    load(version1(), g);
    const config_rec& c = g.cfg;
    EXPECT_STREQ(c.printmaster_dir, "C:\\ART\\");
    EXPECT_STREQ(c.newsmaster_dir, "C:\\ART\\");
    EXPECT_STREQ(c.printshop_dir, "C:\\ART\\");
    EXPECT_EQ(+c.pics_per_row, 7);
    EXPECT_EQ(+c.rows_per_page, 8);
    // No colour in the old file has this value, so it can't have come from there.
    EXPECT_TRUE(same(c.logo_color, {32, 1, 0}));
    EXPECT_TRUE(same(c.help_color, {16, 2, 3}));
    EXPECT_TRUE(same(c.entry_current_color, {32, 4, 5}));
    for (const window_color* w : {&c.entry_color, &c.entry_other_color})
        EXPECT_TRUE(same(*w, {48, 6, 7}));
    for (const window_color* w :
         {&c.menu_bar_color, &c.help_see_also_color, &c.prompt_answer_color})
        EXPECT_TRUE(same(*w, {64, 8, 9}));
    for (const window_color* w : {&c.menu_color, &c.menu_disabled_color, &c.help_inactive_color,
                                  &c.prompt_color, &c.spare_color})
        EXPECT_TRUE(same(*w, {80, 10, 11}));
    EXPECT_TRUE(same(c.status_color, {0, 14, 15}));

    const printer_def& p = c.printer;
    EXPECT_STREQ(p.name, "Star NX-10");
    EXPECT_EQ(+p.dots_per_byte, 7);
    EXPECT_EQ(+p.pics_per_row, 7);
    EXPECT_EQ(+p.rows_per_page, 8);
    EXPECT_EQ(std::memcmp(p.dot_mask, "\x01\x02\x04\x08\x10\x20\x40\x80", 8), 0);
    EXPECT_EQ(p.graphics_spacing.count, 2);
    EXPECT_EQ(p.graphics_spacing.bytes[1], 'a');
    // The first slot holds a count of 2 and a zero at offset 154, its third text byte. Finding 8
    // here instead of 0 shows that just the counted bytes were copied over the initialised record.
    EXPECT_EQ(p.graphics_spacing.bytes[2], 8) << "bytes after the count keep what they held";
    EXPECT_EQ(p.graphics_line_end.bytes[1], 'k');
    EXPECT_EQ(p.graphics_cmd[7].count, 4);
    EXPECT_EQ(p.graphics_cmd[7].bytes[2], 7);
    EXPECT_EQ(+p.xlat_count, 0);
}

TEST_F(Upgrade, Version2KeepsTheConfigurationsRowsPerPage) {
    Guarded g;
    load(version2(), g);
    const config_rec& c = g.cfg;
    EXPECT_STREQ(c.printmaster_dir, "C:\\PM\\");
    EXPECT_STREQ(c.newsmaster_dir, "C:\\NM\\");
    EXPECT_STREQ(c.printshop_dir, "C:\\PS\\");
    // Compares 14 colours of 6 bytes in one go, which also requires them to follow logo_color in
    // the file's order.
    EXPECT_EQ(std::memcmp(&c.logo_color, version2().bytes.data() + 2 + 187, 84), 0);
    // The printer part of the file says 6 rows and 5 pictures, so 8 and 7 here show that those
    // were not copied into the configuration's own fields.
    EXPECT_EQ(+c.rows_per_page, 8);
    EXPECT_EQ(+c.pics_per_row, 7);
    const printer_def& p = c.printer;
    EXPECT_STREQ(p.name, "Okidata ML-92");
    EXPECT_EQ(+p.rows_per_page, 6);
    EXPECT_EQ(+p.pics_per_row, 5);
    EXPECT_EQ(p.caption_gap.count, 1);
    EXPECT_EQ(p.caption_gap.bytes[0], 'J');
    EXPECT_EQ(p.graphics_cmd[3].bytes[1], '*');
    ASSERT_EQ(+p.xlat_count, 1);
    EXPECT_EQ(p.xlat[0].from, 3);
    EXPECT_EQ(std::memcmp(p.xlat[0].to, "\x02\x03\x03", 3), 0);
}

// Old values beyond what the current fields hold are cut to fit them.
TEST_F(Upgrade, OverlongOldValuesAreCutToTheirFields) {
    OldFile v1 = version1();
    // The count and 67 letters fill bytes 0 to 67, right up to the first colour at 68.
    v1.pas(0, std::string(67, 'D'));
    v1.put(110, std::string(1, static_cast<char>(40)) +
                    std::string(40, 'N'));  // spills into the next fields
    v1.put(151, "\x32");                    // a count of 50 in a 10-byte slot
    v1.put(272, "\xC8");                    // a count of 200: negative, empty
    // The count of 9 is expected back as 5. In the first entry the 7 stands before four bytes, and
    // to[0] is expected as 4.
    v1.word(360, 9);
    v1.put(362, "\x03\x07\x01\x02\x03\x04");
    Guarded g1;
    load(v1, g1);
    EXPECT_EQ(std::string(g1.cfg.printshop_dir), std::string(60, 'D'));
    EXPECT_EQ(std::string(g1.cfg.printer.name), std::string(30, 'N'));
    EXPECT_EQ(g1.cfg.printer.graphics_spacing.count, 10);
    EXPECT_EQ(g1.cfg.printer.graphics_cmd[0].count, 0);
    EXPECT_EQ(+g1.cfg.printer.xlat_count, 5);
    EXPECT_EQ(g1.cfg.printer.xlat[0].to[0], 4);

    // load expects exactly one message, so the one from the first upgrade has to go.
    boxes.messages.clear();
    OldFile v2 = version2();
    // Fills all 61 bytes up to the next directory and leaves no NUL between them, so the reader
    // must stop by length, at 60.
    v2.put(2 + 0, std::string(61, 'P'));
    v2.put(2 + 271, std::string(31, 'X'));
    v2.word(2 + 525, -3);
    Guarded g2;
    load(v2, g2);
    EXPECT_EQ(std::string(g2.cfg.printmaster_dir), std::string(60, 'P'));
    EXPECT_EQ(std::string(g2.cfg.printer.name), std::string(30, 'X'));
    EXPECT_EQ(+g2.cfg.printer.xlat_count, 0);
}

}  // namespace
