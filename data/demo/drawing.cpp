/*
 * Draws demo pictures by testing dot centres against outlines given as fractions of a box.
 * sized_picture runs the whole path: it draws the frame, has layout_picture choose the font and
 * the shape's box, then calls draw_shape and draw_number. The polygon and ellipse fills only set
 * dots, so overlapping parts merge; the ring also clears dots for its hole. number_width and
 * draw_number must keep the same digit spacing, because the layout reserves room with one and the
 * other draws into it.
 */
#include "data/demo/drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Rows of the 5 x 7 digits, bit 4 leftmost.
constexpr uint8_t DIGITS[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

struct Point {
    double x, y;
};

// Even-odd rule over the polygon's edges.
bool inside(const Point* poly, int n, double x, double y) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // The strict comparison puts a corner level with the point on one fixed side, so two edges
        // meeting there are not miscounted. A horizontal edge fails the test, which keeps the
        // division below from dividing by zero.
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// Dots are tested at their centres, hence the + 0.5, and whatever part of the polygon lies outside
// the box is not drawn.
void fill_polygon(Bitmap& b, const Point* poly, int n, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (inside(poly, n, x + 0.5, y + 0.5)) b.set(x, y);
}

// A unit shape (coordinates 0..1 in the box) scaled into the box.
void fill_unit_polygon(Bitmap& b, std::initializer_list<Point> unit, int x, int y, int w, int h) {
    // Holds at most 16 corners and the count is not checked; the shapes here pass three or four.
    Point poly[16];
    int n = 0;
    for (const Point& p : unit) poly[n++] = {x + p.x * w, y + p.y * h};
    fill_polygon(b, poly, n, x, y, w, h);
}

void fill_ellipse(Bitmap& b, double cx, double cy, double rx, double ry, int x0, int y0, int w,
                  int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) b.set(x, y);
        }
}

void draw_star(Bitmap& b, int x, int y, int w, int h) {
    Point poly[10];
    // The centre sits 5% low because a star reaches further up than down. With the 1.05 stretch
    // below, its points run from about 0.025 to 0.975 of the height.
    const double cx = x + w / 2.0, cy = y + h / 2.0 + h * 0.05;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 ? 0.2 : 0.5);
        // Starts straight up, as y grows downward, and turns 36 degrees a step, so even corners
        // are tips and odd ones notches.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        poly[i] = {cx + r * w * std::cos(angle), cy + r * h * std::sin(angle) * 1.05};
    }
    fill_polygon(b, poly, 10, x, y, w, h);
}

// Two ellipses make the lobes and a triangle the point; the triangle's top edge at 0.4 overlaps
// the lobes, which reach down to 0.54, so no gap shows.
void draw_heart(Bitmap& b, int x, int y, int w, int h) {
    fill_ellipse(b, x + w * 0.28, y + h * 0.3, w * 0.24, h * 0.24, x, y, w, h);
    fill_ellipse(b, x + w * 0.72, y + h * 0.3, w * 0.24, h * 0.24, x, y, w, h);
    fill_unit_polygon(b, {{0.06, 0.4}, {0.94, 0.4}, {0.5, 0.98}}, x, y, w, h);
}

void draw_arrow(Bitmap& b, Shape shape, int x, int y, int w, int h) {
    // Pointing right in unit coordinates; the others are turned copies.
    const Point right[] = {{0.05, 0.38}, {0.55, 0.38}, {0.55, 0.12}, {0.95, 0.5},
                           {0.55, 0.88}, {0.55, 0.62}, {0.05, 0.62}};
    Point poly[7];
    for (int i = 0; i < 7; ++i) {
        const Point p = right[i];
        Point q = p;
        if (shape == Shape::arrow_left) q = {1 - p.x, p.y};
        // Swapping x and y moves the tip from (0.95, 0.5) to (0.5, 0.95), the bottom. Turning
        // before scaling keeps the arrow inside a box that is not square.
        if (shape == Shape::arrow_down) q = {p.y, p.x};
        if (shape == Shape::arrow_up) q = {p.y, 1 - p.x};
        poly[i] = {x + q.x * w, y + q.y * h};
    }
    fill_polygon(b, poly, 7, x, y, w, h);
}

}  // namespace

// The names must stay in the order of the Shape enumerators, whose values index them.
const char* shape_name(Shape shape) {
    static const char* const names[SHAPE_KINDS] = {
        "CIRCLE", "SQUARE", "TRIANGLE", "STAR",        "DIAMOND",    "RING",
        "CROSS",  "HEART",  "ARROW UP", "ARROW RIGHT", "ARROW DOWN", "ARROW LEFT"};
    return names[static_cast<int>(shape)];
}

void draw_shape(Bitmap& b, Shape shape, int x, int y, int w, int h) {
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    switch (shape) {
        case Shape::circle:
            fill_ellipse(b, cx, cy, w / 2.0, h / 2.0, x, y, w, h);
            break;
        case Shape::square:
            fill_unit_polygon(b, {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}}, x, y, w, h);
            break;
        case Shape::triangle:
            fill_unit_polygon(b, {{0.5, 0.05}, {0.95, 0.95}, {0.05, 0.95}}, x, y, w, h);
            break;
        case Shape::star:
            draw_star(b, x, y, w, h);
            break;
        case Shape::diamond:
            fill_unit_polygon(b, {{0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0}, {0.0, 0.5}}, x, y, w, h);
            break;
        case Shape::ring:
            fill_ellipse(b, cx, cy, w / 2.0, h / 2.0, x, y, w, h);
            // Clears the hole out of the filled ellipse, along with anything drawn there before.
            for (int yy = y; yy < y + h; ++yy)
                for (int xx = x; xx < x + w; ++xx) {
                    const double dx = (xx + 0.5 - cx) / (w * 0.3), dy = (yy + 0.5 - cy) / (h * 0.3);
                    if (dx * dx + dy * dy <= 1.0) b.set(xx, yy, false);
                }
            break;
        case Shape::cross:
            // The bars are filled separately so that their crossing stays solid.
            fill_unit_polygon(b, {{0.35, 0.05}, {0.65, 0.05}, {0.65, 0.95}, {0.35, 0.95}}, x, y, w,
                              h);
            fill_unit_polygon(b, {{0.05, 0.35}, {0.95, 0.35}, {0.95, 0.65}, {0.05, 0.65}}, x, y, w,
                              h);
            break;
        case Shape::heart:
            draw_heart(b, x, y, w, h);
            break;
        case Shape::arrow_up:
        case Shape::arrow_right:
        case Shape::arrow_down:
        case Shape::arrow_left:
            draw_arrow(b, shape, x, y, w, h);
            break;
    }
}

int number_width(long number, int across) {
    const int digits = static_cast<int>(std::to_string(number < 0 ? 0 : number).size());
    // Six columns a digit, less the blank one after the last: 10 at 3 dots across takes 2 * 6 * 3
    // - 3 = 33.
    return digits * 6 * across - across;
}

void draw_number(Bitmap& b, long number, int x, int y, int across, int down) {
    // Negative numbers become 0, as in number_width, so no minus sign reaches the digit table.
    const std::string text = std::to_string(number < 0 ? 0 : number);
    for (char c : text) {
        const uint8_t* rows = DIGITS[c - '0'];
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col < 5; ++col)
                if (rows[r] & (0x10 >> col))
                    for (int dy = 0; dy < down; ++dy)
                        for (int dx = 0; dx < across; ++dx)
                            b.set(x + col * across + dx, y + r * down + dy);
        x += 6 * across;
    }
}

void draw_frame(Bitmap& b) {
    for (int x = 0; x < b.width; ++x) b.set(x, 0), b.set(x, b.height - 1);
    for (int y = 0; y < b.height; ++y) b.set(0, y), b.set(b.width - 1, y);
}

Bitmap numbered_picture(Shape shape, long number) {
    return sized_picture(shape, number, 88, 52);
}

namespace {

// Dots from the picture's edge to the shape, between shape and number, and
// from the number to the edge: the frame's dot and a blank rim that the
// shape never touches.
constexpr int SHAPE_LEFT = 4, GAP = 3, NUMBER_RIGHT = 3;

// Where a picture's shape and number go: the shape's box, square on paper,
// as tall as the room beside the number allows, and the number's font dots.
struct PictureLayout {
    int shape_width, shape_height, across, down;
};

PictureLayout layout_picture(long number, int width, int height) {
    // Font dots in the printer's proportions first (3 x 2 dots is about a
    // fortieth of an inch each way), smaller ones for longer numbers; laid
    // out for two digits at least, so a library's pictures share a layout.
    static const int fonts[][2] = {{3, 2}, {2, 1}, {1, 1}};
    // Leaves at least four dots above and below the shape, the frame's dot included.
    const int tallest = height - 8;
    PictureLayout layout{};
    for (const auto& font : fonts) {
        const int digits_width = number_width(number < 10 ? 10 : number, font[0]);
        const int room = width - digits_width - SHAPE_LEFT - GAP - NUMBER_RIGHT;
        const int shape_height = std::min(tallest, room * DOTS_DOWN / DOTS_ACROSS);
        // The width is rounded to the nearest dot: a height of 27 gives (135 + 1) / 3 = 45.
        layout = {(shape_height * DOTS_ACROSS + DOTS_DOWN / 2) / DOTS_DOWN, shape_height, font[0],
                  font[1]};
        // Takes the first font that leaves the shape half the tallest height. At 88 x 52, number 7
        // leaves room 45 and height 27 of 44, so 3 x 2 stays; number 100 gives only 16, so 2 x 1
        // is used. If none passes, the smallest font's layout stands.
        if (shape_height >= tallest / 2 && 7 * font[1] <= height - 6) break;
    }
    return layout;
}

}  // namespace

Bitmap sized_picture(Shape shape, long number, int width, int height) {
    Bitmap b(width, height);
    draw_frame(b);
    const PictureLayout l = layout_picture(number, width, height);
    // In a narrow picture the room, and so the height, can be zero or negative; the number is then
    // drawn alone.
    if (l.shape_height > 0)
        draw_shape(b, shape, SHAPE_LEFT, (height - l.shape_height) / 2, l.shape_width,
                   l.shape_height);
    const int left = SHAPE_LEFT + std::max(l.shape_width, 0) + GAP, right = width - NUMBER_RIGHT;
    // Centres the number in what is left: number 7 at 88 x 52 has 52 to 85 and is 15 wide, so it
    // starts at 61.
    const int x = left + (right - left - number_width(number, l.across)) / 2;
    draw_number(b, number, x, (height - 7 * l.down) / 2, l.across, l.down);
    return b;
}
