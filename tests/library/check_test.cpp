// Damaged libraries of every family: what check says of each (the problem,
// the file and the byte), and that the survey's pictures are the ones the
// catalogue core prints of the same bytes.
#include "library/check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/config_rec.h"
#include "library/library_writer.h"
#include "library/survey.h"
#include "print/catalog.h"
#include "tests/support/configured_job.h"
#include "tests/support/print_env.h"
#include "tests/support/stream_decoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A record is 16 bytes, so name k starts at byte 16 * (k - 1); the offsets expected in damages()
// rest on that.
Bytes names(int n, int first = 1) {
    Bytes out;
    for (int i = first; i < first + n; ++i) out = out + encode_name("PICTURE " + std::to_string(i));
    return out;
}

// Both outer columns are set so that a picture's edges carry dots. The remainder keeps the
// diagonal inside a bitmap taller than it is wide, such as 72 x 100.
Bitmap drawn(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) b.set(y % width, y), b.set(0, y), b.set(width - 1, y);
    return b;
}

Bytes pictures(int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out = out + encode_ps_picture(drawn(88, 52));
    return out;
}

// Each shape is one byte a row wider than the one before, so the records differ in size (325
// bytes, then 365) and the start of a shape follows only from the headers before it.
Bytes shapes(int n) {
    Bytes out;
    for (int i = 0; i < n; ++i) out = out + encode_shape(drawn(64 + 8 * i, 40));
    return out;
}

// The size must not exceed the current one, or zero bytes would be appended instead.
Bytes cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

const Bytes NPS_HEADER = Bytes(10, 'H');

// The stream reads straight from the vector's memory, so the bytes must outlive it; opening it
// read-only is what makes the const_cast harmless. An empty vector is replaced by /dev/null
// because fmemopen may refuse a size of zero.
std::FILE* memory_file(const Bytes& bytes) {
    std::FILE* f = bytes.empty() ? std::fopen("/dev/null", "rb")
                                 : fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (!f) std::abort();
    return f;
}

// One problem a damaged library must give. The file and offset are compared exactly, but says is
// only a part of the message to be found in it.
struct Expected {
    bool in_pictures;  // else in the names file
    long offset;
    const char* says;
};

// A library held in memory with its expected outcome: the problems in the order they must be
// reported, and how many pictures the catalogue prints in spite of them.
struct Damage {
    const char* what;
    const library_family* family;
    Bytes names, pictures;
    std::vector<Expected> problems;
    size_t printed;
};

std::vector<Damage> damages() {
    const Bytes shape_2 = shapes(2);  // 4 + 8 x 40 + 1 bytes, then 4 + 9 x 40 + 1
    Bytes control = names(2);
    // Byte 19 is the T of the second record's PICTURE.
    control[16 + 3] = 0x0C;
    Bytes leading = names(3);  // control bytes where the files' own problems are
    // Bytes 0 and 32 are also where a library without pictures, and one with two pictures for
    // three names, have their own problems, so these cases fix the order of problems at equal
    // offsets.
    leading[0] = 0x01, leading[2 * 16] = 0x02;
    Bytes oversized = encode_shape(drawn(160, 80));
    // The header gives 15 bytes a row, which is 120 dots, but a width of 88. The margin follows
    // the width, (120 - 88) / 2 = 16, so only 104 of the 120 dots fit in the cell.
    Bytes wide_rows = {15, 52, 88, 0};
    wide_rows.resize(4 + 15 * 52 + 1, 0);
    // Names-file problems come before pictures-file ones, and each group runs by offset. A surplus
    // is placed where the matched records end: two names end at byte 32, and picture 3 starts at 2
    // * 572 = 1144. In the last case the shapes take 1605, 325, 905, 325 and 1605 bytes, so they
    // start at 0, 1605, 1930, 2835 and 3160. Shape 5 is reported as too large although no name
    // reaches it.
    return {
        {"sound", &family_printshop, names(3), pictures(3), {}, 3},
        {"fewer names",
         &family_printshop,
         names(2),
         pictures(5),
         {{false, 32, "2 names for 5 pictures: pictures 3 to 5 (from byte 1144 of LIB.DAT) are"}},
         2},
        {"more names",
         &family_printshop,
         names(5),
         pictures(2),
         {{false, 32, "5 names for 2 pictures: names 3 to 5 have no picture"}},
         2},
        {"trailing partial picture",
         &family_printshop,
         names(1),
         cut(pictures(2), 1000),
         {{true, 572, "428 trailing bytes, not a whole 572-byte picture"}},
         1},
        {"trailing partial name",
         &family_printshop,
         cut(names(3), 37),
         pictures(2),
         {{false, 32, "5 trailing bytes, not a whole 16-byte name record"}},
         2},
        {"control byte in a name",
         &family_printshop,
         control,
         pictures(2),
         {{false, 19, "name 2 \"PIC\\x0CURE 2\" holds the control byte 0x0C"}},
         2},
        {"control bytes at the bytes of the files' own problems",
         &family_printshop,
         leading,
         pictures(2),
         {{false, 0, "name 1 \"\\x01ICTURE 1\" holds the control byte 0x01"},
          {false, 32, "3 names for 2 pictures: name 3 has no picture"},
          {false, 32, "name 3 \"\\x02ICTURE 3\" holds the control byte 0x02"}},
         2},
        {"no picture and a control byte at the first byte",
         &family_printshop,
         leading,
         {},
         {{false, 0, "3 names for 0 pictures"},
          {false, 0, "name 1 \"\\x01ICTURE 1\" holds the control byte 0x01"},
          {false, 0, "prints no picture"},
          {false, 32, "name 3 \"\\x02ICTURE 3\" holds the control byte 0x02"}},
         0},
        {"New Print Shop header short",
         &family_printshop_pog,
         names(1),
         cut(NPS_HEADER, 6),
         {{false, 0, "prints no picture"},
          {true, 0, "the file is 6 bytes long, shorter than its 10-byte header"}},
         0},
        {"New Print Shop, second picture cut",
         &family_printshop_png,
         names(2),
         cut(NPS_HEADER + pictures(2), 10 + 572 + 100),
         {{false, 16, "2 names for 1 picture: name 2 has no picture"},
          {true, 582, "100 trailing bytes"}},
         1},
        {"shape larger than the cell",
         &family_printmaster,
         names(1),
         oversized,
         {{true, 0,
           "shape 1 is 160 x 80 dots (20 bytes a row) placed 0 dots from the left of "
           "the 120 x 64 cell: the catalogue prints only its top-left 120 x 64 dots"}},
         1},
        {"shape rows longer than its width says",
         &family_newsmaster,
         names(1),
         wide_rows,
         {{true, 0,
           "placed 16 dots from the left of the 120 x 64 cell: the catalogue prints "
           "only its top-left 104 x 52 dots"}},
         1},
        {"shape body cut",
         &family_printmaster,
         names(2),
         cut(shape_2, 325 + 50),
         {{false, 16, "2 names for 1 shape"},
          {true, 325, "shape 2 is cut short: its header announces 365 bytes, the file holds 50"}},
         1},
        {"shape header cut",
         &family_printmaster,
         names(2),
         cut(shape_2, 327),
         {{false, 16, "name 2 has no shape"},
          {true, 325, "2 trailing bytes, not a whole shape header"}},
         1},
        {"shape count beyond 16 bits",
         &family_printmaster,
         names(1),
         Bytes{255, 255, 255, 0, 1},
         {{false, 0, "name 1 has no shape"},
          {false, 0, "prints no picture"},
          {true, 0, "shape 1 announces 255 x 255 = 65025 body bytes, more than the 32766"}},
         0},
        {"empty files", &family_printshop, {}, {}, {{false, 0, "prints no picture"}}, 0},
        {"shapes larger than the cell printed and beyond the names",
         &family_printmaster,
         names(3),
         oversized + shapes(1) + encode_shape(drawn(72, 100)) + shapes(1) + oversized,
         {{false, 48, "3 names for 5 shapes: shapes 4 to 5 (from byte 2835 of LIB.SHP)"},
          {true, 0, "shape 1 is 160 x 80 dots"},
          {true, 1930, "shape 3 is 72 x 100 dots"},
          {true, 3160, "shape 5 is 160 x 80 dots"}},
         3},
    };
}

// The names the catalogue core prints of the library, in order, and its
// shapes tallied.
class NameRecorder : public CatalogObserver {
  public:
    explicit NameRecorder(const library_family& family) : shapes(family) {}
    void row_listed(int count, pic_cell* const* cells, int) override {
        // Copied into strings, so the list stays usable after the job and its cells are gone.
        for (int i = 0; i < count; ++i) printed.emplace_back(cells[i]->pic_name);
        shapes.add_row(count, cells);
    }
    std::vector<std::string> printed;
    printed_shapes shapes;
};

// Runs the real catalogue over the damaged bytes. The recorder is declared before the job that
// reports to it, so it is destroyed after it.
NameRecorder print_catalogue(const Damage& d) {
    const DefaultConfig config;
    LibraryFiles files;
    files.names = memory_file(d.names);
    files.pictures = memory_file(d.pictures);
    NameRecorder recorder(*d.family);
    ConfiguredJob job(recorder);
    run_catalog(job, *d.family, "LIB", files);
    return recorder;
}

// Formats the problems of a finished survey as text, so that surveys made in different ways can be
// compared line by line.
std::vector<std::string> problem_lines(const library_family& family, const library_survey& survey) {
    std::vector<std::string> lines;
    for (const library_problem& f :
         library_problems(family, survey, std::string("LIB") + family.names_ext,
                          std::string("LIB") + family.pictures_ext))
        lines.push_back(problem_line(f));
    return lines;
}

TEST(LibraryCheck, NamesEveryDamageWithItsFileAndByte) {
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        std::FILE* n = memory_file(d.names);
        std::FILE* p = memory_file(d.pictures);
        const library_survey survey = survey_library(*d.family, n, p, false);
        std::fclose(n), std::fclose(p);
        const std::string names_file = std::string("LIB") + d.family->names_ext;
        const std::string pictures_file = std::string("LIB") + d.family->pictures_ext;
        // Both streams are already closed here: the problems are worked out from the survey alone.
        const std::vector<library_problem> found =
            library_problems(*d.family, survey, names_file, pictures_file);
        // This must stop the test on a mismatch, because the loop below indexes d.problems by the
        // position in found. The lambda runs only on failure and lists what was found.
        ASSERT_EQ(found.size(), d.problems.size()) << [&] {
            std::string all;
            for (const library_problem& f : found) all += problem_line(f) + "\n";
            return all;
        }();
        for (size_t i = 0; i < found.size(); ++i) {
            const Expected& e = d.problems[i];
            EXPECT_EQ(found[i].file, e.in_pictures ? pictures_file : names_file);
            EXPECT_EQ(found[i].offset, e.offset);
            EXPECT_NE(found[i].text.find(e.says), std::string::npos) << found[i].text;
        }

        // The survey that keeps only what a check reports on finds the same,
        // also when it goes on from the shapes the catalogue printed.
        const NameRecorder catalogue = print_catalogue(d);
        std::vector<std::string> lines;
        for (const library_problem& f : found) lines.push_back(problem_line(f));
        // The cast gives both list elements the same pointer type; a bare nullptr beside a pointer
        // would keep the list's type from being deduced.
        for (const printed_shapes* tally :
             {static_cast<const printed_shapes*>(nullptr), &catalogue.shapes}) {
            SCOPED_TRACE(tally ? "after the catalogue" : "alone");
            // The earlier streams were closed, so each pass opens the same bytes again from the
            // start.
            n = memory_file(d.names);
            p = memory_file(d.pictures);
            const library_survey kept = survey_library_for_check(*d.family, n, p, tally);
            std::fclose(n), std::fclose(p);
            EXPECT_EQ(problem_lines(*d.family, kept), lines);
            EXPECT_EQ(kept.printed(), d.printed);
        }

        // Handed on one at a time as the files are read: the same, in order.
        n = memory_file(d.names);
        p = memory_file(d.pictures);
        std::vector<std::string> streamed;
        // The callback collects the lines as they arrive, so the comparison below covers their
        // order as well as their text.
        report_library_problems(
            *d.family, n, p, names_file, pictures_file, true,
            [&](const library_problem& f, bool) { streamed.push_back(problem_line(f)); });
        std::fclose(n), std::fclose(p);
        EXPECT_EQ(streamed, lines);

        // What the survey says is printed is what the catalogue prints.
        EXPECT_EQ(survey.printed(), d.printed);
        const std::vector<std::string>& printed = catalogue.printed;
        ASSERT_EQ(printed.size(), survey.printed());
        // Only the printed names are walked, as the survey can hold more: with five names for two
        // pictures it compares two.
        for (size_t i = 0; i < printed.size(); ++i) EXPECT_EQ(printed[i], survey.names[i].record);
    }
}

// What check says the catalogue prints of a shape larger than its cell is
// what the catalogue prints: the shape's top-left W x H dots, placed at the
// margin it names, and nothing else.
TEST(LibraryCheck, OversizedShapesPrintWhatCheckSays) {
    // The first shape is too large both ways. The second has rows of 120 dots but a width byte of
    // 88, and the third rows of 72 dots but a width byte of 70, with only its height beyond the
    // cell.
    const struct {
        int row_bytes, width_byte, height;
    } shapes[] = {{20, 160, 80}, {15, 88, 52}, {9, 70, 90}};
    for (const auto& c : shapes) {
        SCOPED_TRACE(c.row_bytes);
        Bitmap dots(8 * c.row_bytes, c.height);
        // One step across changes the remainder by 3 and one step down by 5, so a shape printed a
        // dot off does not match.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < dots.width; ++x) dots.set(x, y, (x * 3 + y * 5) % 7 < 3);
        Bytes shape = encode_shape(dots);
        // Byte 2 of the header is the width. It is overwritten after encoding, so the row length
        // and the dots stay as drawn.
        shape[2] = static_cast<uint8_t>(c.width_byte);
        // The streams below read from this object's vectors, so it has to outlive them.
        const Damage d{"oversized", &family_printmaster, names(1), shape, {}, 1};

        std::FILE* n = memory_file(d.names);
        std::FILE* p = memory_file(d.pictures);
        const std::vector<library_problem> found =
            library_problems(family_printmaster, survey_library(family_printmaster, n, p, false),
                             "LIB.SDR", "LIB.SHP");
        std::fclose(n), std::fclose(p);
        ASSERT_EQ(found.size(), 1u);
        int left = -1, w = 0, h = 0;
        const size_t placed = found[0].text.find("placed ");
        const size_t top_left = found[0].text.find("top-left ");
        // A phrase that is missing must end the test here, since npos would otherwise be added to
        // the text pointer below.
        ASSERT_NE(placed, std::string::npos) << found[0].text;
        ASSERT_NE(top_left, std::string::npos) << found[0].text;
        ASSERT_EQ(std::sscanf(found[0].text.c_str() + placed, "placed %d", &left), 1);
        ASSERT_EQ(std::sscanf(found[0].text.c_str() + top_left, "top-left %d x %d", &w, &h), 2);

        const DefaultConfig config;
        LibraryFiles files;
        files.names = memory_file(d.names);
        files.pictures = memory_file(d.pictures);
        ConfiguredJob job;
        run_catalog(job, family_printmaster, "LIB", files);
        const Printout out = decode_stream(vexalo_cfg.printer, job.bytes());
        ASSERT_EQ(out.pages.size(), 1u);
        ASSERT_EQ(out.pages[0].rows.size(), 1u);
        const Bitmap& cell = out.pages[0].rows[0].cells.at(0);
        // The message names no top margin, so it is worked out here: 52 rows leave (64 - 52) / 2 =
        // 6 above, and a shape taller than the cell starts at 0.
        const int top = std::max(64 - c.height, 0) / 2;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 120; ++x) {
                // The whole cell is compared, so dots outside the announced rectangle must be
                // blank. Testing shown first also keeps the lookup in dots from using coordinates
                // outside the shape.
                const bool shown = x >= left && x < left + w && y >= top && y < top + h;
                ASSERT_EQ(cell.get(x, y), shown && dots.get(x - left, y - top)) << x << "," << y;
            }
        // The announced size must be the largest that fits: it either reaches the cell's edge or
        // takes in the whole shape. The second shape ends at 16 + 104 = 120 across and keeps its
        // full 52 rows.
        EXPECT_TRUE(left + w == 120 || w == dots.width);
        EXPECT_TRUE(top + h == 64 || h == c.height);
    }
}

}  // namespace
