// Prints a printer byte stream onto pages: the stream comes in chunks of
// any size (never needed whole), goes through the chosen language's
// interpreter, and every page is handed to the sink as soon as it is done.
#pragma once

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
    std::optional<Language> language;  // none: detected from the first bytes
    PaperSettings paper;
};

struct RenderReport {
    Language language = Language::epson_9pin;
    bool detected = false;  // the language was guessed from the stream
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
    void start(Language language, bool detected);

    PageModel page_;
    Diagnostics diagnostics_;
    RenderReport report_;
    std::unique_ptr<Interpreter> interpreter_;
    std::vector<std::uint8_t> first_bytes_;  // held until the language is known
};

// The interpreter for a language, printing on the page model.
std::unique_ptr<Interpreter> make_interpreter(Language language, PageModel& page,
                                              Diagnostics& diagnostics);

// Reads the file to its end in chunks. A read error is reported like a
// fault of the stream.
RenderReport render_file(std::FILE* file, PageSink& sink, const RenderOptions& options);

}  // namespace vexalo::render
