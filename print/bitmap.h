// A picture as dots, as the library writers take it.
#pragma once

#include <cstdint>
#include <vector>

// Row-major, non-zero = a dot to print.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), dots(static_cast<size_t>(w) * h, 0) {}
    int width = 0, height = 0;
    std::vector<uint8_t> dots;
    bool get(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               dots[static_cast<size_t>(y) * width + x];
    }
    void set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            dots[static_cast<size_t>(y) * width + x] = on;
    }
};
