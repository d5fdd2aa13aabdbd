// The PNG encoder read back with libpng: every pixel, the depth and the
// recorded resolution, and a write that fails reported with the system's
// reason.
#include "render/png_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "tests/render/real_readers.h"
#include "tests/support/scratch_dir.h"

namespace {

using vexalo::render::PngFormat;
using vexalo::render::write_png_image;

// The grey of pixel (x, y) in a pattern that shows a row or column out of
// place: black and white for 1 bit, a ramp for 8.
int grey_at(int x, int y, int bit_depth) {
    if (bit_depth == 1) return ((x * 7 + y * 3) % 5 < 2) ? 0 : 255;
    return (x * 37 + y * 11) & 0xFF;
}

void fill_row(const PngFormat& f, int y, unsigned char* row) {
    std::memset(row, 0, static_cast<size_t>(f.width * f.bit_depth + 7) / 8);
    for (int x = 0; x < f.width; ++x) {
        const int grey = grey_at(x, y, f.bit_depth);
        if (f.bit_depth == 8)
            row[x] = static_cast<unsigned char>(grey);
        else if (grey)
            row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
}

TEST(PngFile, ImagesReadBackPixelForPixel) {
    struct Case {
        int width, height, bit_depth;
        long per_metre;
        PngFormat::Deflate deflate;
    };
    // Widths off a byte's edge, one pixel, a picture and a page's strip.
    const Case cases[] = {
        {1, 1, 1, 0, PngFormat::Deflate::small},     {13, 9, 1, 3780, PngFormat::Deflate::small},
        {88, 52, 1, 2835, PngFormat::Deflate::fast}, {301, 7, 8, 11811, PngFormat::Deflate::fast},
        {17, 33, 8, 0, PngFormat::Deflate::small},
    };
    ScratchFolder dir("vexalo-png");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.bit_depth) + " bits");
        PngFormat format;
        format.width = c.width;
        format.height = c.height;
        format.bit_depth = c.bit_depth;
        format.pixels_per_metre_x = format.pixels_per_metre_y = c.per_metre;
        format.deflate = c.deflate;
        const std::string path = dir.file("image.png");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ASSERT_GE(fd, 0);
        int next_row = 0;
        std::string error;
        EXPECT_TRUE(write_png_image(
            fd, format,
            [&](int y, unsigned char* row) {
                EXPECT_EQ(y, next_row++) << "rows are asked for in order";
                fill_row(format, y, row);
            },
            &error))
            << error;
        ASSERT_EQ(::close(fd), 0);
        EXPECT_EQ(next_row, c.height);
        const render_test::Gray image = render_test::read_png(path);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        EXPECT_EQ(image.bit_depth, c.bit_depth);
        EXPECT_NEAR(image.dpi_x, c.per_metre * 0.0254, 0.01);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) wrong += image.at(x, y) != grey_at(x, y, c.bit_depth);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngFile, FailedWriteAndUnusableFormatAreReported) {
    PngFormat format;
    format.width = 4000;  // more than a write's worth of output, whatever it packs to
    format.height = 400;
    format.bit_depth = 8;
    const auto noise = [](int y, unsigned char* row) {
        for (int x = 0; x < 4000; ++x)
            row[x] = static_cast<unsigned char>((x * 7919 + y * 104729) >> 3);
    };
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    std::string error;
    errno = 0;
    EXPECT_FALSE(write_png_image(full, format, noise, &error));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(error, std::strerror(ENOSPC));
    ::close(full);

    format.bit_depth = 4;
    error.clear();
    EXPECT_FALSE(write_png_image(-1, format, noise, &error));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(error.empty());
}

}  // namespace
