// Picture names between their records and the text people read and write.
#include "library/picture_names.h"

#include <gtest/gtest.h>

namespace {

// A record ends at its first NUL or after 16 bytes. The explicit length of 10 keeps the NUL and
// the text behind it in the string, which a plain literal would lose. Backslashes are doubled so
// that they can't be taken for the start of an escape.
TEST(PictureNames, RecordsShownAsUnicodeWithControlsEscaped) {
    const struct {
        std::string record;
        bool utf8;
        const char* shown;
    } cases[] = {
        {"CAF\x82 \x01", true, "CAFé \\x01"},
        {"CAF\x82 \x01", false, "CAF\\x82 \\x01"},
        {std::string("A\\B\0HIDDEN", 10), true, "A\\\\B"},
        {"SIXTEEN CHARS!!!MORE", true, "SIXTEEN CHARS!!!"},
        {"\xDB\x7F", true, "█\\x7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_name(c.record, c.utf8), c.shown) << c.shown;
    EXPECT_EQ(first_control_byte("AB\x1b"
                                 "C"),
              2);
    EXPECT_EQ(first_control_byte(std::string("AB\0\x1b", 4)), -1);
}

TEST(PictureNames, TextBecomesARecordOrIsRefusedWithTheReason) {
    std::string record, error;
    EXPECT_TRUE(name_from_text("Café ½ ░", &record, &error)) << error;
    EXPECT_EQ(record, "Caf\x82 \xAB \xB0");
    // U+263A is the glyph code page 437 shows for byte 1, so it is refused as a control character,
    // not as unknown. The length limit counts decoded bytes: the last text is 16 escapes and a Q,
    // which makes 17.
    const struct {
        const char* text;
        const char* why;
    } refused[] = {
        {"SNOWMAN \u2603", "code page 437 does not have"},
        {"SMILE \u263A", "control character"},
        {"TAB\tNAME", "control character"},
        {"SEVENTEEN LETTERS", "longer than 16"},
        {"BAD \xC3", "code page 437 does not have"},
        {"ONE\\SLASH", "backslash"},
        {"NUL \\x00", "backslash"},
        {"CUT \\x4", "backslash"},
        {"\\x41\\x42\\x43\\x44\\x45\\x46\\x47\\x48\\x49\\x4A\\x4B\\x4C\\x4D\\x4E\\x4F\\x50Q",
         "longer than 16"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(name_from_text(r.text, &record, &error)) << r.text;
        EXPECT_NE(error.find(r.why), std::string::npos) << r.text << ": " << error;
    }
}

// Every record, control bytes and backslashes included, is read back from
// the text shown of it, in UTF-8 or in plain ASCII.
TEST(PictureNames, ShownNamesAreReadBackAsTheSameRecord) {
    // Zero is left out because a NUL ends a record. The 255 bytes make fifteen full records and a
    // last one of 15.
    std::string every;
    for (int byte = 1; byte < 256; ++byte) every += static_cast<char>(byte);
    for (const bool utf8 : {true, false})
        for (size_t at = 0; at < every.size(); at += 16) {
            const std::string record = every.substr(at, 16);
            std::string back, error;
            ASSERT_TRUE(name_from_text(shown_name(record, utf8), &back, &error))
                << shown_name(record, utf8) << ": " << error;
            EXPECT_EQ(back, record) << shown_name(record, utf8);
        }
}

TEST(PictureNames, FileNamesGiveNamesOf15CharactersAtMost) {
    // A leading number with its dash goes, but a name that is only digits stays. Underscores turn
    // into spaces before the cut at 15.
    const struct {
        const char* path;
        const char* name;
        bool cut;
    } cases[] = {
        {"art/007-CIRCLE_7.png", "CIRCLE 7", false},
        {"2026-report.pbm", "report", false},
        {"/x/arrow_up.PBM", "arrow up", false},
        {"a_very_long_file_name.png", "a very long fil", true},
        {"123.png", "123", false},
        {"noext", "noext", false},
    };
    for (const auto& c : cases) {
        bool cut = false;
        EXPECT_EQ(name_from_file_name(c.path, &cut), c.name) << c.path;
        EXPECT_EQ(cut, c.cut) << c.path;
    }
    // The space, slash and space together become one underscore, and the final mark leaves none.
    EXPECT_EQ(file_safe_name("ARROW UP / 2!"), "ARROW_UP_2");
}

}  // namespace
