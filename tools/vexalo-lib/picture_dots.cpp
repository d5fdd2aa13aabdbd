/*
 * Unpacks a picture's rows of 8 dots a byte into a bitmap, then cuts it to the stated width unless
 * dots would be lost. The picture must have been surveyed with its dots kept.
 */
#include "tools/vexalo-lib/picture_dots.h"

Bitmap picture_bitmap(const library_picture& picture) {
    const int row_dots = 8 * picture.row_bytes;
    Bitmap all(row_dots, picture.dot_height);
    // The highest bit is the leftmost dot: x = 10 tests byte 1 of the row with 0x80 >> 2, that is
    // 0x20.
    for (int y = 0; y < picture.dot_height; ++y)
        for (int x = 0; x < row_dots; ++x)
            all.set(x, y,
                    picture.dots[static_cast<size_t>(y) * picture.row_bytes + x / 8] &
                        (0x80 >> (x % 8)));
    int width = picture.dot_width;
    // The first dot found beyond the width widens it to the full row, which also ends both loops.
    for (int y = 0; y < all.height && width < row_dots; ++y)
        for (int x = width; x < row_dots && width < row_dots; ++x)
            if (all.get(x, y)) width = row_dots;
    if (width <= 0 || width >= row_dots) return all;
    Bitmap cut(width, all.height);
    for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < width; ++x) cut.set(x, y, all.get(x, y));
    return cut;
}
