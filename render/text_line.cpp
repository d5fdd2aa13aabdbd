/*
 * Appends characters to a pending run and passes the run to the page when the next character does
 * not continue it. put() flushes by itself on such a break, but the last run stays pending until
 * flush() is called.
 */
#include "render/text_line.h"

namespace vexalo::render {

void TextLine::put(std::uint8_t character, Unit x, Unit baseline, const TextStyle& style) {
    // With run_.x at 100, an advance of 12 and 3 characters held, the next one must land at
    // exactly 136.
    const bool continues = !run_.cp437.empty() && style == style_ && baseline == run_.baseline &&
                           x == run_.x + run_.advance * static_cast<Unit>(run_.cp437.size());
    if (!continues) {
        flush();
        if (character == ' ' && !style.underline) return;  // a leading blank prints nothing
        style_ = style;
        run_.x = x;
        run_.baseline = baseline;
        run_.advance = style.advance;
        run_.cap_height = style.cap_height;
        run_.bold = style.bold;
        run_.italic = style.italic;
        run_.underline = style.underline;
        run_.double_height = style.double_height;
    }
    run_.cp437.push_back(static_cast<char>(character));
}

void TextLine::flush() {
    if (run_.cp437.empty()) return;
    // An underlined blank prints a line; other trailing blanks print nothing.
    if (!run_.underline) {
        const auto end = run_.cp437.find_last_not_of(' ');
        run_.cp437.resize(end == std::string::npos ? 0 : end + 1);
    }
    page_.text(run_);
    run_.cp437.clear();
}

}  // namespace vexalo::render
