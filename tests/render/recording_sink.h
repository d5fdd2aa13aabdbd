// A page sink that keeps what it is given, for tests: each page's bands with
// their dots drawn as rows of '#' and '.', and its text runs. It notes any
// call out of order or outside its page.
#pragma once

#include <string>
#include <vector>

#include "render/page_sink.h"

namespace vexalo::render {

struct RecordedBand {
    Unit x = 0, y = 0, dx = 0, dy = 0;
    int columns = 0, rows = 0;
    std::vector<std::string> picture;  // rows of '#' (dot) and '.'
};

struct RecordedPage {
    PageGeometry geometry;
    std::vector<RecordedBand> bands;
    std::vector<TextRun> text;
    // The centre of every dot of the page.
    std::vector<std::pair<Unit, Unit>> dot_centres() const;
};

class RecordingSink : public PageSink {
  public:
    void begin_page(const PageGeometry& page) override;
    void dots(const DotBand& band) override;
    void text(const TextRun& run) override;
    void end_page() override;

    std::vector<RecordedPage> pages;
    std::vector<std::string> faults;  // calls out of order or off the page
    bool open = false;
};

// The text of every run of every page, in order, joined by '|'.
std::string all_text(const std::vector<RecordedPage>& pages);

}  // namespace vexalo::render
