// Simple raster drawing on a Bitmap: the shapes, arrows and digits the demo
// and benchmark libraries are drawn with, so that every picture is one a
// person recognises and can tell from its neighbours by its number.
#pragma once

#include <string>

#include "print/bitmap.h"

enum class Shape {
    circle,
    square,
    triangle,
    star,
    diamond,
    ring,
    cross,
    heart,
    arrow_up,
    arrow_right,
    arrow_down,
    arrow_left
};
constexpr int SHAPE_KINDS = 12;

// "CIRCLE", "ARROW UP", ...
const char* shape_name(Shape shape);

// The shape filled into the box (x, y, w, h).
void draw_shape(Bitmap& b, Shape shape, int x, int y, int w, int h);

// The default printer's dots are 1/120 inch wide and 1/72 inch tall: what
// is round on paper is 5 dots across for every 3 down.
constexpr int DOTS_ACROSS = 5, DOTS_DOWN = 3;

// The decimal number in a 5 x 7 digit font, each font dot across x down
// dots, its top-left corner at (x, y); a blank font column between digits.
void draw_number(Bitmap& b, long number, int x, int y, int across, int down);
inline void draw_number(Bitmap& b, long number, int x, int y, int scale) {
    draw_number(b, number, x, y, scale, scale);
}
// Width in dots of the number as draw_number draws it, font dots `across`
// dots wide.
int number_width(long number, int across);

// A border one dot wide around the bitmap.
void draw_frame(Bitmap& b);

// A Print Shop sized picture (88 x 52): the shape on the left, the number
// on the right, in a frame, all in the proportions of the default printer's
// dots, so that a circle prints round.
Bitmap numbered_picture(Shape shape, long number);

// A picture of any size in the same way: a frame, the shape in a box that
// is square on paper at the left, the number on the right.
Bitmap sized_picture(Shape shape, long number, int width, int height);
