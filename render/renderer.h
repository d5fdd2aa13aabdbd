// Prints a printer byte stream onto pages: the stream comes in chunks of
// any size (never needed whole), goes through its language's interpreter,
// and every page is handed to the sink as soon as it is done. The language
// is decided from the stream wherever a job may begin (its start, a reset,
// a form feed), so a file of jobs for several printers prints each in its
// own; the language given is used only where the stream cannot tell.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/diagnostics.h"
#include "render/interpreter.h"
#include "render/language.h"
#include "render/page_model.h"
#include "render/page_sink.h"
#include "render/paper.h"

namespace vexalo::render {

struct RenderOptions {
    std::optional<Language> language;  // where the stream cannot tell; none: Epson 9-pin
    std::string language_from;         // who gave it, for notes: "--model"
    bool follow_stream = true;         // false: the language given reads every job
    PaperSettings paper;
    // render_file stops reading once this is set (by a signal handler).
    const volatile std::sig_atomic_t* stop = nullptr;
};

struct RenderReport {
    Language language = Language::epson_9pin;  // the first job's
    bool detected = false;                     // the stream showed it
    // The language of each job whose language differs from the one before,
    // the first job's first (the first 64); and how many changes there were.
    std::vector<Language> languages;
    long language_changes = 0;
    // Where the stream shows another language than the one given (each
    // note once).
    std::vector<std::string> notes;
    std::uint64_t bytes = 0;
    int pages = 0;
    // Why the stream could not be read to its end ("" when it could); the
    // pages decoded before the fault are delivered all the same.
    std::string error;
    std::map<std::string, long> skipped;  // unknown commands, by name, with counts
    long dropped_characters = 0;          // past a page's limit of text
    long skipped_total() const;
};

class StreamRenderer {
  public:
    StreamRenderer(PageSink& sink, const RenderOptions& options);
    ~StreamRenderer();
    void feed(const std::uint8_t* bytes, std::size_t size);
    // After the last chunk: delivers the last page.
    RenderReport finish();

  private:
    // Gives the bytes to the interpreter; false when it stopped where
    // another job may begin, *used saying how many it read.
    bool give(const std::uint8_t* bytes, std::size_t size, std::size_t* used);
    // Decides the language of the job starting at these bytes and switches
    // to it, giving the old job the bytes that still belong to it
    // (*ended_old); false while they cannot tell yet and more may come.
    bool decide(const std::uint8_t* bytes, std::size_t size, bool at_end, std::size_t* ended_old);
    // Decides on the bytes held and reads on, as far as they allow.
    void read_held(bool at_end);
    void switch_to(Language language);
    void note_disagreement(LanguageSet shown);

    const RenderOptions options_;
    PageModel page_;
    Diagnostics diagnostics_;
    RenderReport report_;
    std::unique_ptr<Interpreter> interpreter_;
    std::optional<Language> current_;
    // Bytes given to the interpreters, and how far the last look at a job's
    // start reached: a possible start within bytes already looked at shows
    // nothing new, so it is not looked at again.
    std::uint64_t given_ = 0, looked_until_ = 0;
    // The bytes from a possible start of a job, held until they show its
    // language (at most a window and one chunk).
    std::vector<std::uint8_t> held_;
    bool deciding_ = true;
};

// Reads the file to its end in chunks. A read error is reported like a
// fault of the stream.
RenderReport render_file(std::FILE* file, PageSink& sink, const RenderOptions& options);

}  // namespace vexalo::render
