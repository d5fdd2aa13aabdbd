/*
 * Checks the text form of printer definitions against the fixed-size records of the binary printer
 * file. cfp_parse turns text into records, cfp_format turns one record back into text, cfp_image
 * joins records into the bytes of a file, and cfp_read_image takes such bytes apart again. Round
 * trips are judged on whole bytes, so a stray value in an unused part of a record counts as a
 * difference. The tests share no state and can run in any order.
 */
#include "printer/cfp_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

// A file that cannot be opened gives an empty string, with no error raised here.
std::string shipped_source() {
    std::ifstream in(VEXALO_SOURCE_DIR "/data/printers.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Failure is reported with EXPECT, not ASSERT, so the caller goes on with whatever was parsed and
// has to check the size or the pointer before it uses a single printer.
std::vector<printer_def> parse_ok(const std::string& text) {
    std::vector<printer_def> printers;
    std::string error;
    EXPECT_TRUE(cfp_parse(text, "t.txt", &printers, &error)) << error;
    return printers;
}

// The length is passed along, so zero bytes do not end the string and the record is compared in
// full, also what lies behind a count or the end of a name.
std::string bytes_of(const printer_def& def) {
    return {reinterpret_cast<const char*>(&def), sizeof def};
}

// Matches the exact name or gives null. The pointer leads into the vector passed in, so callers
// keep that vector in a variable; a temporary would be gone by the next statement.
const printer_def* find(const std::vector<printer_def>& printers, const char* name) {
    for (const printer_def& def : printers)
        if (std::strcmp(def.name, name) == 0) return &def;
    return nullptr;
}

// The language stays in the source: the record is the same with or without
// it, and a printer that names none has an empty word.
TEST(PrinterSource, LanguageIsKeptBesideTheRecord) {
    const std::string body =
        " graphics_mode column\n dots_per_byte 8\n dot_mask 128 64 32 16 8 4 2 1\n"
        " pics_per_row 1\n rows_per_page 8\n graphics_cmd[1] ESC \"L\" 120 0\n";
    const std::string text = "printer \"A\"\n language lq\n" + body + "printer \"B\"\n" + body;
    std::vector<printer_def> printers;
    std::vector<std::string> languages;
    std::string error;
    ASSERT_TRUE(cfp_parse(text, "t.txt", &printers, &languages, &error)) << error;
    EXPECT_EQ(languages, (std::vector<std::string>{"lq", ""}));
    ASSERT_EQ(printers.size(), 2u);
    // With B renamed to A (the letter and its closing zero, 2 bytes) the language line is the only
    // difference left between the two definitions.
    std::memcpy(printers[1].name, "A", 2);
    EXPECT_EQ(bytes_of(printers[0]), bytes_of(printers[1]));
}

TEST(PrinterSource, ShippedFilePrintsBackToTheSameBytes) {
    const std::vector<printer_def> printers = parse_ok(shipped_source());
    ASSERT_GE(printers.size(), 9u);
    std::string printed;
    for (const printer_def& def : printers) printed += cfp_format(def) + "\n";
    EXPECT_EQ(cfp_image(parse_ok(printed)), cfp_image(printers));

    // The file as the build made it, read back the way the tool reads it.
    std::ifstream in(VEXALO_BUILD_DIR "/share/vexalo/VEXALO.CFP", std::ios::binary);
    // Skipping ends the test here; the round trip above has been checked by then.
    if (!in) GTEST_SKIP() << "the printer_file target has not been built";
    const std::string built{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(built, cfp_image(printers));
}

TEST(PrinterSource, ShippedEpsonIsTheBuiltInDefinition) {
    const std::vector<printer_def> printers = parse_ok(shipped_source());
    const printer_def* shipped = find(printers, "Epson FX 80/100+");
    ASSERT_NE(shipped, nullptr);
    // Zeroed first, so that bytes initepson might leave alone hold 0 and not chance values when
    // the whole record is compared.
    printer_def builtin{};
    initepson(&builtin);
    EXPECT_TRUE(bytes_of(*shipped) == bytes_of(builtin));
}

// Every line-start command announces exactly the data bytes a line of n
// pictures carries (120 columns each, or 15 raster bytes), and a bit-image
// caption gap announces the bytes that follow it.
TEST(PrinterSource, ShippedLineStartsAnnounceTheirData) {
    for (const printer_def& def : parse_ok(shipped_source())) {
        SCOPED_TRACE(def.name);
        // Entry n is the command for a line of n pictures, so the index starts at 1.
        for (int n = 1; n <= def.pics_per_row; ++n) {
            const prn_command& cmd = def.graphics_cmd[n];
            ASSERT_GE(cmd.count, 2);
            ASSERT_EQ(cmd.bytes[0], 27);
            if (def.graphics_mode == 1) {
                ASSERT_EQ(cmd.count, 4);
                // The count is two bytes, the low one first: 3 pictures have 360 columns, sent as
                // 104 and 1, since 104 + 256 * 1 = 360.
                EXPECT_EQ(cmd.bytes[2] + 256 * cmd.bytes[3], 120 * n) << "pictures " << n;
            } else {
                // The leading ESC is left out, having been checked above. For 2 pictures the text
                // has to be *b30W, or carry parameters before the count as in *b2m30W. The match
                // covers the whole text, so nothing may follow the W.
                const std::string text(reinterpret_cast<const char*>(cmd.bytes + 1), cmd.count - 1);
                // ESC *b, parameters of the same group (the compression),
                // the row's byte count last
                const std::regex row("\\*b([0-9]+[a-z])*" + std::to_string(15 * n) + "W");
                EXPECT_TRUE(std::regex_match(text, row)) << text;
            }
        }
        const prn_command& gap = def.caption_gap;
        // Four bytes of the gap are the command itself, so a gap of 10 bytes has to announce 6. A
        // gap whose second byte is not L is passed over.
        if (gap.count >= 4 && gap.bytes[1] == 'L') {
            EXPECT_EQ(gap.count - 4, gap.bytes[2] + 256 * gap.bytes[3]);
        }
        EXPECT_GE(def.graphics_spacing.count, 1);
        EXPECT_GE(def.condensed_on.count, 1);
        EXPECT_GE(def.condensed_off.count, 1);
    }
    const std::vector<printer_def> shipped = parse_ok(shipped_source());
    const printer_def* oki = find(shipped, "Okidata Microline (Epson)");
    ASSERT_NE(oki, nullptr);
    ASSERT_EQ(oki->xlat_count, 1);
    EXPECT_EQ(oki->xlat[0].from, 3);
    // A translation starts with its own count: 2 bytes are sent, both 3, in place of a single 3.
    EXPECT_EQ(std::memcmp(oki->xlat[0].to, "\x02\x03\x03", 3), 0);
}

TEST(PrinterSource, BytesMayBeWrittenInEveryForm) {
    const std::string text =
        "printer \"Q \\\"x\\\"\"\n"
        "  graphics_mode 5\n  dots_per_byte 7\n  dot_mask 0x80 64 32 16 8 4 2 1\n"
        "  pics_per_row 1\n  rows_per_page 20 # comment\n"
        "  graphics_cmd[1] ESC \"*\" 1 0x78 0\n"
        "  form_feed \"\\x0C\" SP DEL NUL\n"
        "  xlat 13 = 13 13\n  xlat 10 =\n";
    const std::vector<printer_def> printers = parse_ok(text);
    ASSERT_EQ(printers.size(), 1u);
    const printer_def& d = printers[0];
    EXPECT_STREQ(d.name, "Q \"x\"");
    EXPECT_EQ(+d.graphics_mode, 5);
    EXPECT_EQ(+d.dots_per_byte, 7);
    // A command is its count followed by its bytes: ESC, *, 1, 0x78 and 0 make 5, so 6 bytes are
    // compared.
    EXPECT_EQ(std::memcmp(&d.graphics_cmd[1], "\x05\x1B*\x01\x78\x00", 6), 0);
    EXPECT_EQ(std::memcmp(&d.form_feed, "\x04\x0C \x7F\x00", 5), 0);
    ASSERT_EQ(+d.xlat_count, 2);
    // Nothing after the equals sign is allowed and gives a count of 0.
    EXPECT_EQ(d.xlat[1].to[0], 0);
    EXPECT_EQ(cfp_image(parse_ok(cfp_format(d))), cfp_image(printers));
}

TEST(PrinterSource, RefusesWhatTheRecordCannotHoldNamingFileAndLine) {
    const std::string head =
        "printer \"P\"\n graphics_mode column\n dots_per_byte 8\n dot_mask 1 2 4 8 16 32 64 128\n";
    const std::string tail =
        " pics_per_row 1\n rows_per_page 8\n graphics_cmd[1] ESC \"L\" 120 0\n";
    const std::string ok = head + tail;
    // The message must match to the letter. An error in one setting names its own line, while one
    // that shows only in the finished definition, such as a missing setting or clashing dot masks,
    // names the line of the printer. A repeat is refused before its value is looked at: dot_mask 1
    // 2 3 counts as given twice behind a full definition, but as short of 8 bytes when it comes
    // first. Dots are numbered from 0.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {head + " pics_per_row 9\n", "t.txt:5: pics_per_row 9 is outside 1..7"},
        {head + tail + " rows_per_page 9\n", "t.txt:8: rows_per_page given twice"},
        {ok + " dots_per_byte 9\n", "t.txt:8: dots_per_byte given twice"},
        {"printer \"P\"\n dots_per_byte 0\n", "t.txt:2: dots_per_byte 0 is outside 1..8"},
        {"printer \"P\"\n rows_per_page 40000\n",
         "t.txt:2: rows_per_page 40000 is outside 1..32767"},
        {ok + " form_feed \"0123456789012345678901234\"\n",
         "t.txt:8: form_feed has 25 bytes, more than the 24 a command holds"},
        {ok + " form_feed 256\n", "t.txt:8: byte 256 is outside 0..255"},
        {ok + " form_feed ESX\n",
         "t.txt:8: \"ESX\" is not a byte (a number, a control code name or quoted text)"},
        {ok + " form_feed \"abc\n", "t.txt:8: quoted text without its closing quote"},
        {ok + " xlat 3 = 1 2 3 4 5\n",
         "t.txt:8: xlat sends 5 bytes, more than the 4 a translation holds"},
        {ok + " xlat 1 =\n xlat 2 =\n xlat 3 =\n xlat 4 =\n xlat 5 =\n xlat 6 =\n",
         "t.txt:13: more than 5 xlat entries"},
        {ok + " xlat 3 3\n", "t.txt:8: xlat takes a byte, \"=\" and the bytes sent instead"},
        {ok + " dot_mask 1 2 3\n", "t.txt:8: dot_mask given twice"},
        {"printer \"P\"\n dot_mask 1 2 3\n", "t.txt:2: dot_mask takes 8 bytes"},
        {ok + " colour 3\n", "t.txt:8: unknown setting \"colour\""},
        {ok + " language \"lq\"\n", "t.txt:8: language takes one word"},
        {ok + " language lq\n language fx\n", "t.txt:9: language given twice"},
        {"printer \"" + std::string(31, 'N') + "\"\n",
         "t.txt:1: a printer name has 1 to 30 characters, \"" + std::string(31, 'N') + "\" has 31"},
        {head + " rows_per_page 8\n", "t.txt:1: printer \"P\" has no pics_per_row"},
        {head + " pics_per_row 2\n rows_per_page 8\n graphics_cmd[1] ESC\n" + "printer \"Q\"\n",
         "t.txt:1: printer \"P\" prints 2 pictures per row but has no graphics_cmd[2]"},
        {"printer \"P\"\n graphics_mode column\n dots_per_byte 8\n dot_mask 1 2 4 8 16 32 64 "
         "3\n" +
             tail,
         "t.txt:1: printer \"P\": dot_mask 3 of dot 7 is not a single bit"},
        {"printer \"P\"\n graphics_mode column\n dots_per_byte 7\n dot_mask 128 64 32 16 8 4 "
         "64 0\n" +
             tail,
         "t.txt:1: printer \"P\": dot_mask 64 is given to dots 1 and 6"},
        {" form_feed FF\n", "t.txt:1: \"form_feed\" before the first printer"},
        {"# nothing\n", "t.txt: no printer defined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so a message left by one cannot satisfy the next.
        std::vector<printer_def> printers;
        std::string error;
        EXPECT_FALSE(cfp_parse(c.text, "t.txt", &printers, &error));
        EXPECT_EQ(error, c.error);
    }

    std::string forty_one;
    for (int i = 0; i < 41; ++i) forty_one += ok;
    std::vector<printer_def> printers;
    std::string error;
    EXPECT_FALSE(cfp_parse(forty_one, "t.txt", &printers, &error));
    EXPECT_EQ(error, "t.txt:281: more than 40 printers");
}

TEST(PrinterSource, ReadsFilesAsTheProgramDoes) {
    printer_def def{};
    initepson(&def);
    std::vector<printer_def> printers;
    std::string error, note;

    // Reading stops at 40 records. What remains is the 41st record of 554 bytes and the 4 of the
    // tail, 558 in all, which earns a note but is no failure.
    std::string cfp = cfp_image(std::vector<printer_def>(41, def)) + "tail";
    ASSERT_TRUE(cfp_read_image(cfp, false, &printers, &error, &note));
    EXPECT_EQ(printers.size(), 40u);
    EXPECT_EQ(note, "558 bytes after the last record read are ignored");

    // In a configuration file the record sits behind the two version bytes and 273 others. The
    // vector still holds 40 printers from above, so a size of 1 shows that the call replaces them.
    std::string cfg = "v\x03" + std::string(273, '\0') + bytes_of(def);
    ASSERT_TRUE(cfp_read_image(cfg, true, &printers, &error, &note));
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_STREQ(printers[0].name, "Epson FX 80/100+");

    // The whole is 2 + 273 + 554 = 829 bytes, so this one is a single byte short of its record.
    EXPECT_FALSE(cfp_read_image(cfg.substr(0, 828), true, &printers, &error, &note));
    EXPECT_FALSE(cfp_read_image("v\x02", false, &printers, &error, &note));
    EXPECT_EQ(error, "version 2, not 3");
}

TEST(PrinterSource, PrintsRecordValuesBeyondTheSourcesBounds) {
    printer_def def{};
    initepson(&def);
    // The source form refuses such values, but a record can hold them. The formatter has to print
    // them with a remark and stay within the fields: the name stops after its 31 bytes, the
    // command after 24.
    def.pics_per_row = 9;
    def.form_feed.count = 30;
    std::memset(def.name, 'N', sizeof def.name);
    const std::string text = cfp_format(def);
    EXPECT_NE(
        text.find("printer \"" + std::string(31, 'N') + "\"  # the name has no end in the record"),
        std::string::npos);
    EXPECT_NE(text.find("pics_per_row      9  # outside 1..7: refused"), std::string::npos);
    EXPECT_NE(text.find("# the record's count is 30, 24 sent"), std::string::npos);
}

}  // namespace
