// The readers that check the writers' files as their users would open
// them: poppler's and qpdf's command-line tools, and libpng.
#pragma once

#include <string>
#include <vector>

namespace render_test {

struct Command {
    int status = -1;
    std::string out;  // standard output and standard error
};
Command run(const std::string& command);

// A quoted shell word.
std::string quoted(const std::string& word);

// A PNG as 8-bit grey (0 black) with the resolution of its pHYs chunk.
struct Gray {
    int width = 0, height = 0;
    double dpi_x = 0, dpi_y = 0;
    std::vector<unsigned char> pixels;
    unsigned char at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    int bit_depth = 0;
};
Gray read_png(const std::string& path);

// The words pdftotext finds on page `page` (from 1), with their boxes in
// points from the page's top-left corner.
struct Word {
    std::string text;
    double x_min, y_min, x_max, y_max;
};
std::vector<Word> pdf_words(const std::string& pdf, int page);

// A field of `pdfinfo`'s report ("Pages", "Page size").
std::string pdfinfo_field(const std::string& pdf, const std::string& field);

}  // namespace render_test
