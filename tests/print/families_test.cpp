// The family table: what names a family's files, and that each family's
// writer, record reader and record sizes agree.
#include "print/families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(Families, FilesAreIdentifiedByTheirExtensionInAnyCase) {
    struct Case {
        const char* name;
        // Null when the name is not that of a pictures file. The result is compared by address, so
        // the lookup must return the family object itself and not an equal copy.
        const library_family* pictures_of;
        bool names;
    };
    // Only the last extension counts, so ZOO.DAT.BAK is nothing, and an extension with no name
    // before it is refused as well.
    const Case cases[] = {
        {"ZOO.DAT", &family_printshop, false},
        {"zoo.dat", &family_printshop, false},
        {"ZOO.POG", &family_printshop_pog, false},
        {"ZOO.PNG", &family_printshop_png, false},
        // NewsMaster's files are PrintMaster's: PrintMaster stands for both.
        {"ZOO.SHP", &family_printmaster, false},
        {"ZOO.NAM", nullptr, true},
        {"Zoo.Pnm", nullptr, true},
        {"ZOO.SDR", nullptr, true},
        {".DAT", nullptr, false},
        {"ZOO.TXT", nullptr, false},
        {"ZOO.DAT.BAK", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(family_of_pictures_file(c.name), c.pictures_of);
        EXPECT_EQ(is_names_file(c.name), c.names);
    }
}

TEST(Families, EveryWordNamesItsFamilyAndIsListed) {
    const std::string list = family_word_list();
    EXPECT_EQ(list, "printshop, pog, png, printmaster or newsmaster");
    for (const library_family& family : family_table) {
        std::string loud = family.word;
        // The cast to unsigned char comes first because toupper is undefined for negative values
        // other than EOF, which a plain char may hold.
        for (char& c : loud) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(family_named(family.word), &family);
        EXPECT_EQ(family_named(loud), &family);
    }
    // The word must match in full: neither the beginning of a family's word nor a word with
    // something added is accepted.
    EXPECT_EQ(family_named("print"), nullptr);
    EXPECT_EQ(family_named("printshopx"), nullptr);
    EXPECT_EQ(family_named("-"), nullptr);
}

// Keeps what the record reader hands on.
struct kept_picture final : picture_sink {
    int row_bytes = 0, width = 0, height = 0;
    std::vector<uint8_t> rows;
    void geometry(int rb, int w, int h) override { row_bytes = rb, width = w, height = h; }
    void dots(long first, int n, const uint8_t* bytes) override {
        // Pieces are placed by their byte offset, so they may come in any order or size; bytes
        // that no piece has covered stay zero.
        if (rows.size() < size_t(first + n)) rows.resize(size_t(first + n));
        std::copy(bytes, bytes + n, rows.begin() + first);
    }
};

TEST(Families, EachFamilyReadsBackTheRecordItsWriterMakes) {
    Bitmap picture(40, 20);
    picture.set(0, 0), picture.set(39, 19), picture.set(9, 3);
    for (const library_family& family : family_table) {
        SCOPED_TRACE(family.word);
        // A family without a header has no encode_header function, and its header_bytes must then
        // be 0.
        std::vector<uint8_t> file =
            family.encode_header ? family.encode_header() : std::vector<uint8_t>{};
        ASSERT_EQ(file.size(), size_t(family.header_bytes));
        const std::vector<uint8_t> record = family.encode_picture(picture);
        // The record of a shapes family depends on the size of the picture, so only the other
        // families have one fixed size to compare with.
        if (!family.shapes()) {
            EXPECT_EQ(record.size(), size_t(family.picture_bytes));
        }
        // The record goes in twice. If the first read took a byte too many or too few, the second
        // picture would differ or not be whole, and the third read would not find a clean end.
        file.insert(file.end(), record.begin(), record.end());
        file.insert(file.end(), record.begin(), record.end());

        // The stream reads from the vector's own memory, so file must not grow or go away before
        // fclose.
        std::FILE* in = fmemopen(file.data(), file.size(), "rb");
        ASSERT_NE(in, nullptr);
        ASSERT_TRUE(skip_pictures_header(family, in));
        kept_picture first, second;
        {
            // The block ends the LibraryStream before the FILE it reads from is closed.
            LibraryStream stream(in);
            EXPECT_EQ(family.read_picture(stream, first).end, record_end::whole);
            EXPECT_EQ(family.read_picture(stream, second).end, record_end::whole);
            kept_picture none;
            EXPECT_EQ(family.read_picture(stream, none).end, record_end::at_end);
        }
        std::fclose(in);
        // 40 dots need at least 5 bytes a row. A family with a fixed picture size may store more,
        // hence lower bounds here and not exact sizes.
        ASSERT_GE(first.row_bytes, 5);
        EXPECT_GE(first.width, 40);
        EXPECT_GE(first.height, 20);
        EXPECT_EQ(first.rows, second.rows);
        // The sizes and geometry the survey takes from the descriptor are
        // the ones the reader met.
        EXPECT_EQ(family.record_bytes(first.row_bytes, first.height), long(record.size()));
        if (!family.shapes()) {
            EXPECT_EQ(family.geometry.row_bytes, first.row_bytes);
            EXPECT_EQ(family.geometry.dot_width, first.width);
            EXPECT_EQ(family.geometry.dot_height, first.height);
        }
        const auto dot = [&](int x, int y) {
            // The leftmost dot is the highest bit of its byte. With 5 bytes a row, dot (9, 3) is
            // in byte 3 * 5 + 1 = 16, shifted down by 6.
            return (first.rows[size_t(y * first.row_bytes + x / 8)] >> (7 - x % 8)) & 1;
        };
        EXPECT_EQ(dot(0, 0), 1);
        EXPECT_EQ(dot(39, 19), 1);
        EXPECT_EQ(dot(9, 3), 1);
        // The right-hand neighbours of two set dots must be clear, which catches a reversed bit
        // order or a shifted row.
        EXPECT_EQ(dot(10, 3), 0);
        EXPECT_EQ(dot(1, 0), 0);
    }
}

}  // namespace
