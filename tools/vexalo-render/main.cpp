// vexalo-render: prints a printer byte stream (a catalogue, or anything the
// supported printers understand) onto pages in a PDF or PNG files, so that
// it can be seen without the printer. Reads a file or standard input, so it
// serves as a printer port's command target.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/std_descriptors.h"
#include "platform/tool_output.h"
#include "platform/user_message.h"
#include "render/pdf_writer.h"
#include "render/png_writer.h"
#include "render/renderer.h"
#include "tools/vexalo-render/model_choice.h"
#include "tools/vexalo-render/options.h"
#include "tools/vexalo-render/output_files.h"
#include "vexalo_version.h"

namespace {

using namespace vexalo::render;

const char* const PROGRAM = "vexalo-render";

void say(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
}

void say_from_config(const char* message) {
    say(std::string("VEXALO.CFG: ") + message);
}

bool write_all(int fd, const unsigned char* bytes, std::size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

// The pages' destination: a writer and what it reports.
class Destination {
  public:
    Destination(const RenderToolOptions& options)
        : to_stdout_(options.output.empty() || options.output == "-"),
          files_(options.output, output_kind(options.output)) {
        if (!to_stdout_ && output_kind(options.output) == OutputKind::png) {
            png_ = std::make_unique<PngWriter>([this](int page) { return png_page(page); },
                                               options.dpi);
        } else {
            pdf_ = std::make_unique<PdfWriter>(
                [this](const unsigned char* b, std::size_t n) { return pdf_bytes(b, n); });
        }
    }
    ~Destination() {
        if (fd_ > 1) ::close(fd_);
    }

    PageSink& sink() { return pdf_ ? static_cast<PageSink&>(*pdf_) : *png_; }

    // Completes the output; the message when it failed, else "".
    std::string finish() {
        if (!open_error_.empty()) return open_error_;
        if (pdf_) {
            const bool done = pdf_->finish();
            if (fd_ > 1 && ::close(fd_) != 0 && done) return where() + ": " + std::strerror(errno);
            fd_ = -1;
            if (!done)
                return where() + ": " +
                       (write_errno_ ? std::strerror(write_errno_) : pdf_->error());
            return to_stdout_ ? close_standard_output(false) : "";
        }
        return png_->finish() ? "" : png_->error();
    }
    int dropped_bands() const { return pdf_ ? pdf_->dropped_bands() : png_->dropped_bands(); }
    std::string where() const {
        if (to_stdout_) return "standard output";
        return files_.name(1);
    }
    std::string written(int pages) const {
        if (to_stdout_ || pdf_) return where();
        return pages > 1 ? files_.name(1) + " to " + files_.name(pages) : files_.name(1);
    }

  private:
    bool pdf_bytes(const unsigned char* bytes, std::size_t n) {
        if (fd_ < 0) {
            fd_ = to_stdout_ ? 1 : files_.create_first();
            if (fd_ < 0) {
                open_error_ = files_.error();
                return false;
            }
        }
        if (write_all(fd_, bytes, n)) return true;
        write_errno_ = errno;
        return false;
    }
    std::string png_page(int page) {
        if (page == 1) {
            const int fd = files_.create_first();
            if (fd < 0) {
                open_error_ = files_.error();
                return "";
            }
            ::close(fd);
        }
        return files_.name(page);
    }

    bool to_stdout_;
    OutputFiles files_;
    std::unique_ptr<PdfWriter> pdf_;
    std::unique_ptr<PngWriter> png_;
    int fd_ = -1;
    int write_errno_ = 0;
    std::string open_error_;
};

// The language for what the stream cannot tell, and who chose it.
void choose_language(const RenderToolOptions& options, RenderOptions* render) {
    if (options.model) {
        render->language = options.model;
        render->language_from = "--model";
        return;
    }
    set_message_handler(say_from_config);
    const ConfiguredModel configured = configured_model();
    set_message_handler(nullptr);
    if (options.verbose && !configured.printer.empty() && !configured.language)
        say("the printer of VEXALO.CFG, \"" + configured.printer +
            "\", is none of the shipped ones; the language is taken from the stream");
    render->language = configured.language;
    render->language_from = "the printer of VEXALO.CFG";
}

// "Epson ESC/P 9-pin (...)", or the languages of the jobs in turn.
std::string languages_read(const RenderReport& report) {
    std::string text = language_description(report.language);
    for (std::size_t i = 1; i < report.languages.size(); ++i)
        text += ", then " + language_description(report.languages[i]);
    if (report.language_changes > static_cast<long>(report.languages.size()))
        text += " and " + std::to_string(report.language_changes - report.languages.size()) +
                " changes more";
    return text;
}

void list_skipped(const RenderReport& report) {
    if (report.skipped.empty()) {
        say("no command was skipped");
        return;
    }
    say("skipped " + std::to_string(report.skipped_total()) + " unknown commands:");
    for (const auto& [name, count] : report.skipped)
        std::fprintf(stderr, "  %-12s %ld\n", name.c_str(), count);
}

}  // namespace

int main(int argc, char** argv) {
    const bool output_closed = ensure_standard_descriptors().output_closed();
    ignore_file_size_signal();
    RenderToolOptions options;
    std::string error;
    if (!parse_options(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        say(error);
        std::fprintf(stderr, "Try '%s --help' for more information.\n", PROGRAM);
        return EXIT_USAGE;
    }
    if (options.help || options.version) {
        if (options.help)
            std::fputs(usage_text().c_str(), stdout);
        else
            print_version(PROGRAM);
        return exit_after_output(PROGRAM, output_closed, EXIT_RENDERED, EXIT_OUTPUT_FAILED);
    }
    if (options.output.empty() || options.output == "-") {
        if (output_closed) {
            say("standard output is closed; give -o FILE.pdf or FILE.png, or redirect it");
            return EXIT_OUTPUT_FAILED;
        }
        if (isatty(1)) {
            say("standard output is a terminal; give -o FILE.pdf or FILE.png, or redirect it");
            return EXIT_USAGE;
        }
    }

    const bool from_stdin = options.input == "-";
    std::FILE* input = from_stdin ? stdin : std::fopen(options.input.c_str(), "rb");
    if (!input) {
        say(options.input + ": " + std::strerror(errno));
        return EXIT_NO_INPUT;
    }
    struct stat input_stat;
    if (fstat(fileno(input), &input_stat) == 0 && S_ISDIR(input_stat.st_mode)) {
        say(options.input + ": is a folder, not a printer stream");
        if (!from_stdin) std::fclose(input);
        return EXIT_NO_INPUT;
    }
    RenderOptions render_options;
    choose_language(options, &render_options);
    render_options.paper = options.paper;

    Destination destination(options);
    const RenderReport report = render_file(input, destination.sink(), render_options);
    if (!from_stdin) std::fclose(input);
    const std::string output_error = destination.finish();

    const std::string source = from_stdin ? "standard input" : options.input;
    if (options.verbose) {
        say(source + ": " + std::to_string(report.bytes) + " bytes read as " +
            languages_read(report) +
            (report.detected           ? " (detected from the stream)"
             : render_options.language ? ""
                                       : " (which the stream does not show)") +
            ", " + std::to_string(report.pages) + (report.pages == 1 ? " page" : " pages"));
        list_skipped(report);
    }
    for (const std::string& note : report.notes) say(source + ": " + note);
    if (report.dropped_characters > 0)
        say("left out " + std::to_string(report.dropped_characters) +
            " characters past a page's limit of " + std::to_string(PageModel::kMostCharacters));
    if (destination.dropped_bands() > 0)
        say("left out " + std::to_string(destination.dropped_bands()) +
            " graphics bands past the page's limit of dot grids");
    if (!output_error.empty()) {
        say(output_error);
        return EXIT_OUTPUT_FAILED;
    }
    if (!report.error.empty()) {
        say(source + ": " + report.error +
            (report.pages > 0
                 ? " (" + std::to_string(report.pages) + (report.pages == 1 ? " page" : " pages") +
                       " written to " + destination.written(report.pages) + ")"
                 : ""));
        return EXIT_BAD_STREAM;
    }
    return EXIT_RENDERED;
}
