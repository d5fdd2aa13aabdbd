#include "render/page_model.h"

#include <algorithm>

namespace vexalo::render {

namespace {

// Carried rows are few (one band's tail per pass); this bounds what a
// stream that overprints the last line endlessly can hold back.
constexpr std::size_t kMostCarriedBytes = 4u << 20;
// Forms shorter or longer than a printer can set (ESC C: 1 to 22 inches,
// or lines of a spacing that may be 0) are held to these.
constexpr Unit kShortestForm = kUnitsPerInch / 6, kLongestForm = 22 * kUnitsPerInch;
// A run of blank sheets between two printed ones is kept up to this many;
// a stream of nothing but form feeds makes no endless document.
constexpr int kMostBlankSheets = 100;

}  // namespace

PageModel::PageModel(PageSink& sink, const PaperSettings& paper)
    : sink_(sink),
      initial_paper_(paper),
      paper_(paper),
      form_length_(std::max<Unit>(paper.height, 1)) {}

void PageModel::start_job() {
    end_page_if_marked();
    paper_ = initial_paper_;
    form_length_ = std::max<Unit>(paper_.height, 1);
    continuous_ = true;
}

void PageModel::open_page() {
    if (open_) return;
    if (delivered_ > 0)
        for (; blank_pending_ > 0; --blank_pending_) {
            sink_.begin_page({paper_.width, paper_.height});
            sink_.end_page();
            ++delivered_;
        }
    blank_pending_ = 0;
    sink_.begin_page({paper_.width, paper_.height});
    open_ = true;
    printed_.clear();
}

void PageModel::end_form() {
    if (open_) {
        sink_.end_page();
        open_ = false;
        ++delivered_;
    } else {
        blank_pending_ = std::min(blank_pending_ + 1, kMostBlankSheets);
    }
}

void PageModel::deliver_carried() {
    std::vector<Carried> carried;
    carried.swap(carried_);
    carried_bytes_ = 0;
    for (Carried& c : carried) {
        c.band.bits = c.bits.data();
        dots(c.band);
    }
    std::vector<TextRun> runs;
    runs.swap(carried_text_);
    for (TextRun& run : runs) text(run);
}

void PageModel::next_form() {
    end_form();
    deliver_carried();
}

void PageModel::feed(Unit dy) {
    line_ += dy;
    if (line_ < 0) line_ = 0;
    while (line_ >= form_length_) {
        line_ -= form_length_;
        next_form();
    }
}

void PageModel::form_feed() {
    line_ = 0;
    next_form();
}

void PageModel::end_page_if_marked() {
    if (open_ || !carried_.empty() || !carried_text_.empty()) form_feed();
    line_ = 0;
}

void PageModel::set_top_of_form() {
    if (line_ == 0) return;
    line_ = 0;
    next_form();
}

void PageModel::set_form_length(Unit length) {
    length = std::clamp(length, kShortestForm, kLongestForm);
    // The current line becomes the top of a form of the new length; a page
    // begun keeps the height it was given, so a new length starts afresh.
    const bool new_form = line_ != 0 || (open_ && length != form_length_);
    if (new_form) end_form();
    line_ = 0;
    form_length_ = length;
    paper_.height = length;
    if (new_form) deliver_carried();
}

void PageModel::set_sheet(Unit width, Unit height) {
    paper_.width = std::max<Unit>(width, 1);
    paper_.height = std::max<Unit>(height, 1);
    form_length_ = paper_.height;
}

void PageModel::dots(const DotBand& given) {
    if (given.columns <= 0 || given.rows <= 0 || given.dx <= 0 || given.dy <= 0) return;
    DotBand band = given;
    // Rows above the top of the form (a reverse feed) cannot be printed.
    if (band.y < 0) {
        const Unit skip = (-band.y + band.dy - 1) / band.dy;
        if (skip >= band.rows) return;
        band.rows -= static_cast<int>(skip);
        band.bits += static_cast<std::size_t>(skip) * band.stride;
        band.y += skip * band.dy;
    }
    const Unit rows_here = (form_length_ - band.y + band.dy - 1) / band.dy;
    if (rows_here < band.rows) {
        if (continuous_) {
            const std::size_t first = static_cast<std::size_t>(std::max<Unit>(rows_here, 0));
            const std::size_t bytes = (static_cast<std::size_t>(band.rows) - first) * band.stride;
            if (carried_bytes_ + bytes <= kMostCarriedBytes) {
                Carried c{band, std::vector<std::uint8_t>(band.bits + first * band.stride,
                                                          band.bits + first * band.stride + bytes)};
                c.band.rows = band.rows - static_cast<int>(first);
                c.band.y = band.y + static_cast<Unit>(first) * band.dy - form_length_;
                carried_bytes_ += bytes;
                carried_.push_back(std::move(c));
            }
        }
        if (rows_here <= 0) return;
        band.rows = static_cast<int>(rows_here);
    }
    deliver(band);
}

void PageModel::deliver(DotBand band) {
    band.x += paper_.left_margin;
    band.y += paper_.top_margin;
    if (band.x < 0) return;  // the head never goes left of column 0
    const Unit fit_columns = (paper_.width - band.x) / band.dx;
    if (fit_columns <= 0) return;
    if (fit_columns < band.columns) band.columns = static_cast<int>(fit_columns);
    const Unit fit_rows = (paper_.height - band.y + band.dy - 1) / band.dy;
    if (fit_rows <= 0) return;
    if (fit_rows < band.rows) band.rows = static_cast<int>(fit_rows);
    open_page();
    sink_.dots(band);
}

void PageModel::text(const TextRun& given) {
    if (given.cp437.empty()) return;
    if (given.baseline >= form_length_ && continuous_) {
        if (carried_text_.size() < 4096) {
            carried_text_.push_back(given);
            carried_text_.back().baseline -= form_length_;
        }
        return;
    }
    TextRun run = given;
    run.x += paper_.left_margin;
    run.baseline += paper_.top_margin;
    if (run.x < 0 || run.baseline < 0 || run.baseline > paper_.height || run.advance <= 0) return;
    const Unit fit = (paper_.width - run.x) / run.advance;
    if (fit <= 0) return;
    if (static_cast<std::size_t>(fit) < run.cp437.size())
        run.cp437.resize(static_cast<std::size_t>(fit));
    open_page();
    deliver_new_characters(run);
}

std::size_t PageModel::PrintedHash::operator()(const Printed& p) const {
    std::size_t h = std::hash<Unit>()(p.x);
    for (Unit v : {p.baseline, p.advance, p.cap_height, static_cast<Unit>(p.style << 8 | p.byte)})
        h = h * 1000003u ^ std::hash<Unit>()(v);
    return h;
}

// Hands the sink the parts of the run that the page does not hold yet: a
// line printed over itself (the same characters at the same place and
// pitch) adds nothing, so it is drawn once.
void PageModel::deliver_new_characters(const TextRun& run) {
    const unsigned style = (run.bold ? 1u : 0u) | (run.italic ? 2u : 0u) |
                           (run.underline ? 4u : 0u) | (run.double_height ? 8u : 0u);
    TextRun part = run;
    part.cp437.clear();
    const auto hand_on = [&] {
        if (!part.cp437.empty()) sink_.text(part);
        part.cp437.clear();
    };
    for (std::size_t i = 0; i < run.cp437.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(run.cp437[i]);
        const Unit x = run.x + static_cast<Unit>(i) * run.advance;
        const Printed printed{x, run.baseline, run.advance, run.cap_height, style, byte};
        const bool blank = byte == ' ' && !run.underline;
        bool is_new = blank;
        if (!blank && !printed_.count(printed)) {
            is_new = printed_.size() < kMostCharacters;
            if (is_new)
                printed_.insert(printed);
            else
                ++dropped_characters_;
        }
        if (!is_new) {
            hand_on();
            continue;
        }
        if (part.cp437.empty()) part.x = x;
        part.cp437.push_back(static_cast<char>(byte));
    }
    hand_on();
}

void PageModel::finish() {
    // Rows carried past the last form's end still belong on a page.
    if (!carried_.empty() || !carried_text_.empty()) next_form();
    if (open_) {
        sink_.end_page();
        open_ = false;
        ++delivered_;
    }
    blank_pending_ = 0;
}

}  // namespace vexalo::render
