/*
 * Stores the drawing calls made between begin_page and end_page in the last entry of pages, for a
 * test to inspect afterwards. A misplaced call adds a message to faults and the run goes on, with
 * open telling whether a page is under way. dot_centres and all_text then reduce the record to
 * positions and a string.
 */
#include "tests/render/recording_sink.h"

namespace vexalo::render {

// A dot struck by two bands is listed twice. With x 10 and dx 4, column 2 has its centre at 10 + 8
// + 2 = 20.
std::vector<std::pair<Unit, Unit>> RecordedPage::dot_centres() const {
    std::vector<std::pair<Unit, Unit>> centres;
    for (const RecordedBand& b : bands)
        for (int r = 0; r < b.rows; ++r)
            for (int c = 0; c < b.columns; ++c)
                if (b.picture[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#')
                    centres.emplace_back(b.x + c * b.dx + b.dx / 2, b.y + r * b.dy + b.dy / 2);
    return centres;
}

void RecordingSink::begin_page(const PageGeometry& page) {
    if (open) faults.push_back("begin_page inside a page");
    open = true;
    pages.push_back({page, {}, {}});
}

void RecordingSink::dots(const DotBand& band) {
    // With no page begun, pages.back() would be undefined, so the band is dropped.
    if (!open) {
        faults.push_back("dots outside a page");
        return;
    }
    const PageGeometry& g = pages.back().geometry;
    // Only the bottom edge has slack, of one dy; a band beyond it is still recorded.
    if (band.x < 0 || band.y < 0 || band.x + band.columns * band.dx > g.width ||
        band.y + band.rows * band.dy > g.height + band.dy)
        faults.push_back("a band off the page at y " + std::to_string(band.y));
    RecordedBand b{band.x, band.y, band.dx, band.dy, band.columns, band.rows, {}};
    for (int r = 0; r < band.rows; ++r) {
        std::string row;
        // The high bit comes first: column 9 is mask 0x40 of the row's second byte.
        for (int c = 0; c < band.columns; ++c)
            row += (band.bits[static_cast<size_t>(r) * band.stride + static_cast<size_t>(c) / 8] &
                    (0x80 >> (c % 8)))
                       ? '#'
                       : '.';
        b.picture.push_back(row);
    }
    pages.back().bands.push_back(std::move(b));
}

void RecordingSink::text(const TextRun& run) {
    if (!open) {
        faults.push_back("text outside a page");
        return;
    }
    const PageGeometry& g = pages.back().geometry;
    if (run.x < 0 || run.baseline < 0 || run.baseline > g.height ||
        run.x + run.advance * static_cast<Unit>(run.cp437.size()) > g.width)
        faults.push_back("text off the page: " + run.cp437);
    pages.back().text.push_back(run);
}

void RecordingSink::end_page() {
    if (!open) faults.push_back("end_page outside a page");
    open = false;
}

std::string all_text(const std::vector<RecordedPage>& pages) {
    std::string text;
    // Leading empty runs leave no '|', later ones do: "", "A", "" gives "A|".
    for (const RecordedPage& p : pages)
        for (const TextRun& r : p.text) text += (text.empty() ? "" : "|") + r.cp437;
    return text;
}

}  // namespace vexalo::render
