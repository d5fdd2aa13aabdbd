// The paper as it moves through the printer: the head's line on the current
// form, feeds that cross from one form to the next, and the pages handed to
// the sink. A page is begun when the first mark lands on it, so paper fed
// through without a mark (before the first page or after the last) gives no
// page; a sheet left blank between two printed ones is still delivered.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "render/page_sink.h"
#include "render/paper.h"

namespace vexalo::render {

class PageModel {
  public:
    PageModel(PageSink& sink, const PaperSettings& paper);

    // The head's line, from the top of the current form.
    Unit line() const { return line_; }
    Unit form_length() const { return form_length_; }
    Unit paper_width() const { return paper_.width; }

    // Moves the paper by dy (up when negative, but never above the top of
    // the current form); a feed past the form's end goes on into the next.
    void feed(Unit dy);
    // To the top of the next form.
    void form_feed();
    // The same when the page holds a mark; a page still blank stays.
    void end_page_if_marked();
    // The current line becomes the top of form; with a length, the forms
    // from here on are that long.
    void set_top_of_form();
    void set_form_length(Unit length);
    // Sheets of another size from the next page on (cut-sheet printers).
    void set_sheet(Unit width, Unit height);

    // Marks in form coordinates (y from the top of the current form, x from
    // column 0). A band that runs past the form's end goes on at the top of
    // the next page, and so does a run whose baseline lies past it; marks
    // right of the sheet or below it are cut off.
    void dots(const DotBand& band);
    void text(const TextRun& run);
    // Cut-sheet printers: a band past the sheet's end is cut off instead.
    void set_continuous(bool continuous) { continuous_ = continuous; }
    // A job for another printer: its first mark begins a new page, on the
    // paper the model was made with.
    void start_job();

    // Ends the page in progress: after the stream's last byte.
    void finish();
    int pages() const { return delivered_; }
    // Characters left out because a page held as many as it may.
    long dropped_characters() const { return dropped_characters_; }

    // Characters one page may hold; a stream that prints more on one page
    // (new characters, not the same again) gets the rest left out.
    static constexpr std::size_t kMostCharacters = 100000;

  private:
    struct Carried {  // the rows of a band that belong to the next page
        DotBand band;
        std::vector<std::uint8_t> bits;
    };
    void end_form();         // the page in progress ends (or a blank sheet is counted)
    void deliver_carried();  // the marks that ran past the last form's end
    void next_form();
    void open_page();
    void deliver(DotBand band);
    void deliver_new_characters(const TextRun& run);

    // A character as printed: its cell, its style and its byte.
    struct Printed {
        Unit x, baseline, advance, cap_height;
        unsigned style;
        std::uint8_t byte;
        bool operator==(const Printed&) const = default;
    };
    struct PrintedHash {
        std::size_t operator()(const Printed& p) const;
    };

    PageSink& sink_;
    const PaperSettings initial_paper_;
    PaperSettings paper_;
    Unit form_length_;
    Unit line_ = 0;
    bool continuous_ = true;
    bool open_ = false;
    int delivered_ = 0;
    int blank_pending_ = 0;  // forms passed without a mark since the last page
    std::vector<Carried> carried_;
    std::vector<TextRun> carried_text_;  // runs whose baseline lies on the next page
    std::size_t carried_bytes_ = 0;
    // What this page already holds: printing it again adds no ink.
    std::unordered_set<Printed, PrintedHash> printed_;
    long dropped_characters_ = 0;
};

}  // namespace vexalo::render
