/*
 * Runs a byte stream through one interpreter at a time and swaps it when a possible job start
 * shows another language. Control alternates between give(), which reads until the interpreter
 * stops at such a place, and decide(), which picks the language for what follows. Bytes that
 * cannot settle the language wait in held_ while deciding_ is true; otherwise a chunk is read
 * straight from the caller's buffer. finish() belongs after the last feed(), because it forces a
 * decision on the held bytes and then gathers the totals from the page and the diagnostics.
 */
#include "render/renderer.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace vexalo::render {

namespace {

// Enough of the stream to see the spacing and pitch commands of a page
// header and the first picture rows.
constexpr std::size_t kDetectionBytes = 64 * 1024;
// These bound the lists in the report, so a long stream that keeps changing language cannot grow
// them; language_changes counts on past the limit.
constexpr std::size_t kMostListedLanguages = 64, kMostNotes = 8;

}  // namespace

long RenderReport::skipped_total() const {
    long total = 0;
    for (const auto& [name, count] : skipped) total += count;
    return total;
}

StreamRenderer::StreamRenderer(PageSink& sink, const RenderOptions& options)
    : options_(options), page_(sink, options.paper) {}

StreamRenderer::~StreamRenderer() = default;

void StreamRenderer::switch_to(Language language) {
    if (interpreter_) {
        interpreter_->finish();
        page_.start_job();
    }
    interpreter_ = make_interpreter(language, page_, diagnostics_);
    current_ = language;
    // The first job counts as well, so a stream in a single language reports one change.
    ++report_.language_changes;
    if (report_.languages.size() < kMostListedLanguages) report_.languages.push_back(language);
}

void StreamRenderer::note_disagreement(LanguageSet shown) {
    if (!options_.language || (shown & language_bit(*options_.language))) return;
    const std::string note =
        "the stream shows " + language_description(preferred_language(shown)) + ", not " +
        language_description(*options_.language) +
        (options_.language_from.empty() ? "" : " (" + options_.language_from + ")") +
        "; it is read as the stream shows";
    for (const std::string& n : report_.notes)
        if (n == note) return;
    if (report_.notes.size() < kMostNotes) report_.notes.push_back(note);
}

bool StreamRenderer::decide(const std::uint8_t* bytes, std::size_t size, bool at_end,
                            std::size_t* ended_old) {
    *ended_old = 0;
    const bool first = !interpreter_;
    if (!options_.follow_stream && options_.language) {
        if (first) switch_to(*options_.language);
        report_.language = *options_.language;
        return true;
    }
    // If a look at given_ 0 read 1000 bytes, a stop at 400 returns here and the current
    // interpreter reads on.
    if (!first && given_ < looked_until_) return true;
    const LanguageEvidence ev = language_evidence(bytes, size, first);
    // Asks for more input only while it can help: at the end of the stream, or once a full window
    // is there, the choice is made on whatever has been shown.
    if (!ev.settled && !at_end && size < kDetectionBytes) return false;
    looked_until_ = given_ + ev.read;
    const LanguageSet shown = ev.shown;
    const std::optional<Language>& given = options_.language;
    Language language;
    // With nothing ruled out the running language goes on, even against the one given; the one
    // given counts only before any job has run.
    if (shown == kEveryLanguage)
        language = current_ ? *current_ : given ? *given : Language::epson_9pin;
    else if (current_ && (shown & language_bit(*current_)))
        language = *current_;
    else if (given && (shown & language_bit(*given)))
        language = *given;
    else
        language = preferred_language(shown);
    if (first) {
        report_.language = language;
        // The stream decided when it left no choice or went against the one given.
        report_.detected =
            shown != kEveryLanguage && (std::popcount(shown) == 1 || !given || language != *given);
    }
    if (shown != kEveryLanguage) note_disagreement(shown);
    // current_ is empty before the first job, so this comparison holds then and an interpreter is
    // made.
    if (language != current_) {
        // The bytes before the new job's first command end the old one.
        while (interpreter_ && *ended_old < ev.job_from)
            *ended_old += interpreter_->feed(bytes + *ended_old, ev.job_from - *ended_old);
        // These bytes did not pass through give(), so they are counted here; at the first job
        // there is no old interpreter and the sum is 0.
        given_ += *ended_old;
        switch_to(language);
    }
    return true;
}

bool StreamRenderer::give(const std::uint8_t* bytes, std::size_t size, std::size_t* used) {
    *used = interpreter_->feed(bytes, size);
    given_ += *used;
    return !interpreter_->stopped_at_job_start();
}

void StreamRenderer::feed(const std::uint8_t* bytes, std::size_t size) {
    report_.bytes += size;
    if (deciding_) {
        // While a decision is pending, new bytes must queue behind the held ones to keep the
        // stream's order.
        held_.insert(held_.end(), bytes, bytes + size);
        read_held(false);
        return;
    }
    // Read in place; only bytes that cannot tell their job's language yet
    // are held.
    while (size > 0) {
        std::size_t used = 0;
        const bool whole = give(bytes, size, &used);
        bytes += used;
        size -= used;
        if (whole) return;
        std::size_t ended_old = 0;
        if (!decide(bytes, size, false, &ended_old)) {
            held_.assign(bytes, bytes + size);
            deciding_ = true;
            return;
        }
        bytes += ended_old;
        size -= ended_old;
    }
}

void StreamRenderer::read_held(bool at_end) {
    std::size_t from = 0;
    while (deciding_) {
        std::size_t ended_old = 0;
        if (!decide(held_.data() + from, held_.size() - from, at_end, &ended_old)) break;
        from += ended_old;
        std::size_t used = 0;
        deciding_ = !give(held_.data() + from, held_.size() - from, &used);
        from += used;
    }
    // The loop only moves the offset, so the consumed front is erased once rather than after each
    // job.
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(from));
}

RenderReport StreamRenderer::finish() {
    // deciding_ starts out true, so even a stream without bytes passes through decide() here and
    // has an interpreter to finish on the next line.
    read_held(true);
    interpreter_->finish();
    page_.finish();
    report_.pages = page_.pages();
    report_.skipped = diagnostics_.skipped;
    report_.error = diagnostics_.error;
    report_.dropped_characters = page_.dropped_characters();
    if (report_.bytes == 0) report_.error = "the stream is empty";
    return report_;
}

RenderReport render_file(std::FILE* file, PageSink& sink, const RenderOptions& options) {
    StreamRenderer renderer(sink, options);
    std::vector<std::uint8_t> chunk(64 * 1024);
    std::string read_error;
    // The flag is looked at between chunks; after a stop, the bytes already read are still
    // finished into pages and reported.
    while (!(options.stop && *options.stop)) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        if (got > 0) renderer.feed(chunk.data(), got);
        if (got < chunk.size()) {
            if (std::ferror(file))
                read_error = std::string("reading failed: ") + std::strerror(errno);
            if (std::feof(file) || std::ferror(file)) break;
        }
    }
    RenderReport report = renderer.finish();
    // A read that failed says why, rather than that nothing came.
    if (!read_error.empty() && (report.error.empty() || report.bytes == 0))
        report.error = read_error;
    return report;
}

}  // namespace vexalo::render
