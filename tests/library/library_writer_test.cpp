// The library writer that makes the demo libraries and the tests' fixtures,
// held to the library formats byte by byte: the readers' tests build their
// files with it, so a writer that drifted from the formats would have them
// agree with the readers on a wrong layout.
#include "library/library_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/print_env.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(LibraryWriter, NameRecordsAreSixteenBytesPaddedWithNul) {
    Bytes dog(16, 0);
    dog[0] = 'D', dog[1] = 'O', dog[2] = 'G';
    EXPECT_EQ(encode_name("DOG"), dog);
    const std::string long_name = "ABCDEFGHIJKLMNOPQR";
    EXPECT_EQ(encode_name(long_name), Bytes(long_name.begin(), long_name.begin() + 16));
}

TEST(LibraryWriter, PrintShopPictureIsFiftyTwoRowsOfElevenBytesLeftmostDotHighest) {
    Bitmap picture(88, 52);
    picture.set(0, 0);    // byte 0, bit 128
    picture.set(9, 1);    // row 1: byte 11 + 1, bit 64
    picture.set(87, 51);  // byte 571, bit 1
    picture.set(88, 0);   // beyond the 88 dots: not written
    Bytes expected(572, 0);
    expected[0] = 0x80;
    expected[12] = 0x40;
    expected[571] = 0x01;
    EXPECT_EQ(encode_ps_picture(picture), expected);
}

TEST(LibraryWriter, ShapeRecordIsHeaderBodyAndTrailingByte) {
    Bitmap shape(10, 3);  // 2 bytes a row
    shape.set(0, 0);
    shape.set(9, 2);
    const Bytes expected = {2,    3, 10, 0,           // bytes per row, rows, width, unused
                            0x80, 0, 0,  0, 0, 0x40,  // three rows of two bytes
                            0};                       // the unused trailing byte
    EXPECT_EQ(encode_shape(shape), expected);
    EXPECT_EQ(encode_shape(Bitmap(0, 0)), (Bytes{0, 0, 0, 0, 0}));
}

TEST(LibraryWriter, FilesOfEachFamily) {
    TempDir dir;
    Bitmap picture(88, 52);
    picture.set(0, 0);
    Bitmap shape(10, 3);
    {
        LibraryWriter ps(dir.path(), "PS", family_printshop);
        LibraryWriter nps(dir.path(), "NPS", new_print_shop_styles);
        LibraryWriter pm(dir.path(), "PM", family_printmaster);
        for (int i = 0; i < 2; ++i) {
            ps.add("P" + std::to_string(i), picture);
            nps.add("N" + std::to_string(i), picture);
            pm.add("S" + std::to_string(i), shape);
        }
        ASSERT_TRUE(ps.close() && nps.close() && pm.close());
    }
    const Bytes names = [] {
        Bytes out = encode_name("P0"), second = encode_name("P1");
        out.insert(out.end(), second.begin(), second.end());
        return out;
    }();
    EXPECT_EQ(file_bytes(dir.file("PS.NAM")), names);
    Bytes dat = encode_ps_picture(picture);
    dat.insert(dat.end(), dat.begin(), dat.end());
    EXPECT_EQ(file_bytes(dir.file("PS.DAT")), dat);

    // New Print Shop: the same records behind a ten-byte header, in both styles.
    for (const char* style : {"NPS.POG", "NPS.PNG"}) {
        const Bytes got = file_bytes(dir.file(style));
        ASSERT_EQ(got.size(), 10u + 2 * 572) << style;
        EXPECT_EQ(Bytes(got.begin() + 10, got.end()), dat) << style;
    }
    EXPECT_EQ(file_bytes(dir.file("NPS.PNM")).size(), 32u);

    EXPECT_EQ(file_bytes(dir.file("PM.SDR")).size(), 32u);
    EXPECT_EQ(file_bytes(dir.file("PM.SHP")).size(), 2u * (4 + 6 + 1));
}

}  // namespace
