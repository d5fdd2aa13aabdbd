// Every command takes exactly its own bytes; unknown ones are skipped by
// their letter and counted; a stream that stops short is reported, and what
// came before is still printed.
#include <gtest/gtest.h>

#include "printer/cfp_source.h"
#include "render/units.h"
#include "tests/render/render_helpers.h"

namespace vexalo::render {
namespace {

// Drives the renderer with short hand-made byte streams and checks both the pages it produces and
// the report it returns. Most tests go through render_bytes, and one feeds a StreamRenderer
// directly to see it choose a language by itself. The command and fault cases are tables run in a
// loop, with ordinary letters around the tested bytes showing how far a command reached. The last
// tests tie language names, printer names and the shipped printer source together, so that a
// printer cannot name a language that has no reader.
const Language FX = Language::epson_9pin, LQ = Language::epson_24pin,
               IBM = Language::ibm_proprinter;

// The trailing X bounds a command from both sides: too few bytes taken leaves stray text before it
// or moves it, too many swallow it.
struct ConsumeCase {
    const char* name;
    Language language;
    std::string command;  // followed by "X", which must print at column 0
    const char* skipped;  // the name counted as unknown, or nullptr
};

// Lengths are worked out from the parameters even where the command is skipped. ESC & on 9-pin
// names characters 41 to 42 hex, so 2 x 12 = 24 data bytes follow; on 24-pin each character has
// its own three bytes, the middle one the width, so widths 2 and 1 bring 6 and 3 bytes. Compressed
// ESC . announces 20 hex = 32 columns, 4 bytes a row: 01 copies two bytes and FF repeats the next
// one twice. The plain one has 2 rows of 8 columns, hence 2 bytes.
const ConsumeCase kConsume[] = {
    {"ESC R n", FX, esc("R\x58"_b), nullptr},
    {"ESC ( c nL nH and its data", LQ, esc("(U\x01\x00\x0a"_b), "ESC ( U"},
    {"ESC & on 9-pin: 12 bytes a character", FX, esc("&\x00\x41\x42"_b) + std::string(24, 'Y'),
     nullptr},
    {"ESC & on 24-pin: 3 + 3 x width a character", LQ,
     esc("&\x00\x41\x42"_b) + "\x00\x02\x00YYYYYY\x00\x01\x00YYY"_b, nullptr},
    {"ESC B ends at NUL", FX, esc("B\x05\x0a"_b) + std::string(1, '\0'), nullptr},
    {"ESC D ends at a stop not beyond the last", FX, esc("D\x05\x03"_b), nullptr},
    {"ESC C 0 n", FX, esc("C"_b) + std::string(1, '\0') + "\x0b", nullptr},
    {"ESC : 0 n 0 copies the font", FX, esc(":"_b) + std::string(3, '\0'), nullptr},
    {"ESC . compressed raster", LQ,
     esc(".\x01\x0a\x0a\x01\x20\x00"_b) + "\x01YY"
                                          "\xffY",
     "ESC ."},
    {"ESC . plain raster", LQ, esc(".\x00\x0a\x0a\x02\x08\x00"_b) + "YY", "ESC ."},
    {"an unknown letter alone", FX, esc("~"_b), "ESC ~"},
    {"an unknown control after ESC", FX, esc("\x01"_b), "ESC SOH"},
    {"Proprinter ESC [ c nL nH and its data", IBM, esc("[@\x04\x00YYYY"_b), "ESC [ @"},
    {"Proprinter ESC = nL nH and its data", IBM, esc("=\x02\x00YY"_b), "ESC ="},
    {"Proprinter ESC R takes nothing", IBM, esc("R"_b), nullptr},
    {"Proprinter ESC X left and right margin", IBM, esc("X\x01\x50"_b), nullptr},
};

TEST(Commands, TakeExactlyTheirBytes) {
    for (const ConsumeCase& c : kConsume) {
        // A command's length may not depend on how the stream is cut up, so both chunk settings
        // must give the same page and the same counts.
        for (size_t chunk : {size_t{0}, size_t{1}}) {
            const Rendered r = render_bytes(c.language, c.command + "X", chunk);
            ASSERT_EQ(r.pages().size(), 1u) << c.name;
            // Asserted because the lines below index text[0]; a failure here also ends the
            // remaining rows of the table.
            ASSERT_EQ(r.pages()[0].text.size(), 1u) << c.name << ": " << all_text(r.pages());
            EXPECT_EQ(r.pages()[0].text[0].cp437, "X") << c.name;
            EXPECT_EQ(r.pages()[0].text[0].x, 0) << c.name;
            EXPECT_TRUE(r.report.error.empty()) << c.name << ": " << r.report.error;
            if (c.skipped) {
                EXPECT_EQ(r.report.skipped_total(), 1) << c.name;
                // This only shows that the name is there; together with the total of 1 above it
                // means this command was counted once and nothing else was.
                EXPECT_EQ(r.report.skipped.count(c.skipped), 1u) << c.name;
            } else {
                EXPECT_EQ(r.report.skipped_total(), 0) << c.name;
            }
        }
    }
}

// Three unknown commands in a row also show that each skip stops at its letter: had one taken a
// byte more, the next ESC would be lost and the total would fall short of 3.
TEST(Commands, UnknownOnesAreCountedByName) {
    const Rendered r = render_bytes(FX, esc("~"_b) + esc("~"_b) + esc("|"_b) + "X");
    EXPECT_EQ(r.report.skipped_total(), 3);
    EXPECT_EQ(r.report.skipped.at("ESC ~"), 2);
    EXPECT_EQ(r.report.skipped.at("ESC |"), 1);
}

struct FaultCase {
    const char* name;
    std::string bytes;
    const char* message;  // part of the error
};

TEST(Faults, AreReportedAndWhatCameBeforeIsPrinted) {
    // AB comes first so that there is a page to keep. The counts in the messages follow from the
    // bytes: 10 00 hex announces 16 columns and FF FF gives 2, while 05 00 announces 5 data bytes
    // and only one follows.
    const FaultCase cases[] = {
        {"graphics count past the end", "AB" + esc("L\x10\x00\xff\xff"_b),
         "ESC L: 16 columns announced, 2 given"},
        {"parameter missing", "AB" + esc("A"_b),
         "inside ESC A: 1 parameter bytes announced, 0 given"},
        {"a lone ESC at the end", "AB" + esc(""_b), "ends with an ESC"},
        {"data of a skipped command cut short", "AB" + esc("(U\x05\x00\x01"_b), "5 data bytes"},
        {"tab list without its NUL", "AB" + esc("D\x02"_b), "closing NUL"},
    };
    for (const FaultCase& c : cases) {
        const Rendered r = render_bytes(FX, c.bytes);
        EXPECT_NE(r.report.error.find(c.message), std::string::npos)
            << c.name << ": " << r.report.error;
        ASSERT_EQ(r.pages().size(), 1u) << c.name;
        EXPECT_EQ(r.pages()[0].text[0].cp437, "AB") << c.name;
        // A broken stream must still end the page it had begun, or a writer behind the sink would
        // be left with a half-made one.
        EXPECT_FALSE(r.sink.open) << c.name;
    }
    // The columns that came are printed.
    const Rendered r = render_bytes(FX, esc("L\x10\x00\xff\x80"_b));
    ASSERT_EQ(r.pages().size(), 1u);
    // The band is cut to the 2 columns received, not filled up with blanks to the 16 announced.
    EXPECT_EQ(r.pages()[0].bands[0].columns, 2);
}

TEST(Faults, AnEmptyStreamIsAnError) {
    const Rendered r = render_bytes(FX, "");
    EXPECT_EQ(r.report.error, "the stream is empty");
    EXPECT_TRUE(r.pages().empty());
}

// Plain text holds no command to judge by and falls back to epson_9pin.
TEST(Detection, FromTheFirstBytesOfEachShippedKindOfStream) {
    const struct {
        std::string start;
        Language language;
    } cases[] = {
        {esc("2"_b) + "\r\n\x0f   \x12" + "Vexalo\r\n" + esc("A\x08"_b), Language::epson_9pin},
        {esc("2"_b) + "\r\n" + esc("3\x18"_b) + "\x0f   \x12" +
             esc("L\x02\x00\x1b"
                 "3"),
         Language::epson_24pin},
        {esc("3\x24"_b) + "\r\n" + esc("3\x18"_b), Language::ibm_proprinter},
        {"plain text\r\n", Language::epson_9pin},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.start.data());
        EXPECT_EQ(detect_language(bytes, c.start.size()), c.language) << c.start;
    }
    // Without a language the renderer detects it.
    RecordingSink sink;
    StreamRenderer renderer(sink, RenderOptions{});
    const std::string lq = esc("3\x18"_b) + "\n" + esc("L\x01\x00\x80"_b);
    renderer.feed(reinterpret_cast<const std::uint8_t*>(lq.data()), lq.size());
    const RenderReport report = renderer.finish();
    EXPECT_TRUE(report.detected);
    EXPECT_EQ(report.language, Language::epson_24pin);
    ASSERT_EQ(sink.pages.size(), 1u);
    // The place shows that the detected language is also the one used for units: ESC 3 24 moves
    // 24/180 inch on a 24-pin printer, but would move 24/216 on a 9-pin one.
    EXPECT_EQ(sink.pages[0].bands[0].y, 24 * per_inch(180));
}

TEST(Languages, EveryNameAndEveryShippedPrinterHasOne) {
    for (Language l : all_languages()) EXPECT_EQ(language_named(language_name(l)), l);
    EXPECT_EQ(language_named("Proprinter"), Language::ibm_proprinter);
    // An unknown name gives an empty result, not a default language, so callers have to test it
    // before use.
    EXPECT_FALSE(language_named("postscript"));
    EXPECT_EQ(language_of_printer("Panasonic KX-P1124 (Epson)"), Language::epson_24pin);
    EXPECT_EQ(language_of_printer("Okidata Microline (Epson)"), Language::okidata_epson);
    EXPECT_FALSE(language_of_printer("Unknown printer"));
}

// Every shipped printer names, in its source, a language the renderer reads:
// a misspelt or missing word would leave its catalogues unrendered.
TEST(Languages, EveryShippedPrinterNamesAKnownLanguage) {
    std::vector<printer_def> printers;
    std::vector<std::string> words;
    std::string error;
    ASSERT_TRUE(cfp_parse(kShippedPrinterSource, "printers.txt", &printers, &words, &error))
        << error;
    ASSERT_GE(printers.size(), 9u);
    for (std::size_t i = 0; i < printers.size(); ++i) {
        // Tested on its own because the comparison below would also hold if both lookups came back
        // empty. The two vectors run in parallel, words[i] belonging to printers[i].
        EXPECT_TRUE(language_named(words[i])) << printers[i].name << ": \"" << words[i] << '"';
        EXPECT_EQ(language_of_printer(printers[i].name), language_named(words[i]));
    }
    // Equal counts catch a printer that the renderer lists but the shipped source lacks, which the
    // loop cannot see.
    EXPECT_EQ(known_printers().size(), printers.size());
}

}  // namespace
}  // namespace vexalo::render
