// vexalo-render: a printer byte stream onto PDF or PNG pages, to see it
// without the printer. Reads a file or standard input, so it can be a
// printer port's command target.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/shown_text.h"
#include "platform/std_descriptors.h"
#include "platform/tool_output.h"
#include "platform/user_message.h"
#include "render/pdf_writer.h"
#include "render/png_writer.h"
#include "render/renderer.h"
#include "tools/vexalo-render/destination.h"
#include "tools/vexalo-render/model_choice.h"
#include "tools/vexalo-render/options.h"
#include "tools/vexalo-render/output_files.h"
#include "vexalo_version.h"

namespace {

using namespace vexalo::render;

const char* const PROGRAM = "vexalo-render";

void say(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, shown_text(message).c_str());
}

void say_from_config(const char* message) {
    say(std::string("VEXALO.CFG: ") + message);
}

// A signal that ends the render: the pages complete by then are kept.
volatile std::sig_atomic_t stop_signal = 0;

// Stores the number and does nothing else, since a handler can interrupt a library call halfway.
// Zero stands for no signal; a second signal replaces the number and with it the exit status.
void stop_on_signal(int sig) {
    stop_signal = sig;
}

// SIGTERM, SIGINT and SIGHUP stop the render at its next read, a read that
// waits included; the writer's threads, started later, leave them to this one.
void catch_stop_signals() {
    // The braces leave sa_flags at 0, without SA_RESTART, so a read that waits for input returns
    // with EINTR instead of starting again.
    struct sigaction action {};
    action.sa_handler = stop_on_signal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

// Which files of the job hold whole pages, for a message about a render that
// ended early.
std::string kept_files(const Destination& destination) {
    const std::string kept = destination.kept();
    return kept.empty() ? "no page was kept" : "pages kept in " + kept;
}

// The language for what the stream cannot tell, and who chose it.
void choose_language(const RenderToolOptions& options, RenderOptions* render) {
    // With --model, VEXALO.CFG is not read at all. Otherwise the language may stay empty, when
    // there is no such file or its printer is none of the shipped ones, and the stream has to show
    // it.
    if (options.model) {
        render->language = options.model;
        render->language_from = "--model";
        return;
    }
    // The handler stands only while the configuration is read, so that messages from there carry
    // the file's name in front.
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
    // Changes beyond the languages listed are only counted: 12 changes with 8 languages listed add
    // "and 4 changes more".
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

// Arguments, standard output and input are checked before Destination exists, so a refusal there
// touches no output file. After the render, finish() has to come before any message on the
// outcome, because kept_files() knows only files already placed. A signal is then looked at first,
// a failed output next and a fault in the stream last; the first that applies gives the exit
// status.
int main(int argc, char** argv) {
    // Kept for later, as a closed standard output matters only when something has to be written
    // there: the help, the version or the PDF.
    const bool output_closed = ensure_standard_descriptors().output_closed();
    ignore_file_size_signal();
    catch_stop_signals();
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
    // An empty name and "-" both mean the PDF on standard output; a closed one or a terminal is
    // refused before the input is opened.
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
    // On Linux fopen() opens a folder for reading and only the read fails, so a folder is told
    // apart here. If fstat() itself fails, the render goes on.
    if (fstat(fileno(input), &input_stat) == 0 && S_ISDIR(input_stat.st_mode)) {
        say(options.input + ": is a folder, not a printer stream");
        if (!from_stdin) std::fclose(input);
        return EXIT_NO_INPUT;
    }
    RenderOptions render_options;
    choose_language(options, &render_options);
    render_options.paper = options.paper;
    render_options.stop = &stop_signal;

    // The writer's threads start with the stop signals blocked, so that a
    // signal reaches the read it must end.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, sig);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    Destination destination(options, stop_signal);
    // New threads inherit the mask of the thread that starts them, so they keep the signals
    // blocked while this one takes them again. A signal sent in between has waited and is
    // delivered here.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    const RenderReport report = render_file(input, destination.sink(), render_options);
    if (!from_stdin) std::fclose(input);
    const std::string output_error = destination.finish();
    if (stop_signal) {
        say(std::string("stopped by SIG") + sigabbrev_np(stop_signal) + ": " +
            kept_files(destination));
        // SIGINT is 2 and gives 130, SIGHUP is 1 and gives 129, the way a shell reports a program
        // ended by a signal.
        return 128 + stop_signal;
    }

    const std::string source = from_stdin ? "standard input" : options.input;
    if (options.verbose) {
        // The remark after the language tells where it came from: found in the stream, given by
        // --model or VEXALO.CFG (no remark), or neither.
        say(source + ": " + std::to_string(report.bytes) + " bytes read as " +
            languages_read(report) +
            (report.detected           ? " (detected from the stream)"
             : render_options.language ? ""
                                       : " (which the stream does not show)") +
            ", " + std::to_string(report.pages) + (report.pages == 1 ? " page" : " pages"));
        list_skipped(report);
    }
    // Notes and things left out are told without --verbose too, but do not change the exit status.
    for (const std::string& note : report.notes) say(source + ": " + note);
    if (report.dropped_characters > 0)
        say("left out " + std::to_string(report.dropped_characters) +
            " characters past a page's limit of " + std::to_string(PageModel::kMostCharacters));
    if (destination.dropped_bands() > 0)
        say("left out " + std::to_string(destination.dropped_bands()) +
            " graphics bands past the page's limit of dot grids");
    if (!output_error.empty()) {
        say(output_error + " (" + kept_files(destination) + ")");
        return EXIT_OUTPUT_FAILED;
    }
    if (!report.error.empty()) {
        say(source + ": " + report.error +
            (report.pages > 0
                 ? " (" + std::to_string(report.pages) + (report.pages == 1 ? " page" : " pages") +
                       " written to " + destination.kept() + ")"
                 : ""));
        return EXIT_BAD_STREAM;
    }
    return EXIT_RENDERED;
}
