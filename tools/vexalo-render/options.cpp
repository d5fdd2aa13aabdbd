/*
 * Turns the command line into RenderToolOptions and builds the help text. Arguments are taken left
 * to right in one pass: each is tried against the tool's own options, then the page options, and
 * what is left is an unknown option or the input. The first mistake ends the pass with a message
 * in error for main() to show. The help takes its models from all_languages() and its page options
 * from page_options_usage().
 */
#include "tools/vexalo-render/options.h"

#include "tools/vexalo-render/page_options.h"

namespace {

using vexalo::render::all_languages;
using vexalo::render::language_description;
using vexalo::render::language_name;

}  // namespace

bool parse_options(const std::vector<std::string>& args, RenderToolOptions* options,
                   std::string* error) {
    bool have_input = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        bool missing = false;
        if (arg == "--help" || arg == "-h") {
            // The pass goes on after --help, so a mistake further along is reported instead of the
            // help.
            options->help = true;
        } else if (arg == "--version") {
            options->version = true;
        } else if (arg == "-v" || arg == "--verbose") {
            options->verbose = true;
        } else if (take_value(args, &i, "-o", &value, &missing) ||
                   take_value(args, &i, "--output", &value, &missing)) {
            // A missing value is caught after the chain; of several -o the last counts.
            options->output = value;
        } else if (take_value(args, &i, "--model", &value, &missing) ||
                   take_value(args, &i, "-m", &value, &missing)) {
            // Without a value the lookup is skipped, so the message says that a value is missing
            // and not that the model is unknown.
            if (!missing) {
                // A language's name, or a shipped printer definition's.
                options->model = vexalo::render::language_named(value);
                // Reached only when no language has that name, so a language wins over a printer
                // of the same name.
                if (!options->model) options->model = vexalo::render::language_of_printer(value);
                if (!options->model) {
                    *error = "unknown model \"" + value + "\" (--help lists the models)";
                    return false;
                }
            }
        } else if (const PageOption page =
                       take_page_option(args, &i, &options->paper, &options->dpi, error);
                   page != PageOption::none) {
            if (page == PageOption::bad) return false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            *error = "unknown option " + arg;
            return false;
        } else if (have_input) {
            *error = "one input at most (" + options->input + " and " + arg + " given)";
            return false;
        } else {
            // A lone "-" fails the length test above and lands here as the input. have_input, not
            // the text, tells that one was given, so a second "-" is refused too.
            options->input = arg;
            have_input = true;
        }
        // take_value() may move i on, but arg still refers to the option's own word, so the
        // message names the option.
        if (missing) {
            *error = arg + " needs a value";
            return false;
        }
    }
    return true;
}

std::string usage_text() {
    std::string models;
    // Descriptions line up in one column: a name of 3 letters gets 8 - 3 = 5 blanks. From 7
    // letters on there is one blank, so a long name never runs into its description.
    for (auto language : all_languages())
        models += "  " + language_name(language) +
                  std::string(8 - std::min<std::size_t>(7, language_name(language).size()), ' ') +
                  language_description(language) + "\n";
    // Option names and exit statuses are plain text here, so a change to parse_options() or to the
    // statuses main() returns has to be repeated by hand.
    return "Usage: vexalo-render [OPTIONS] [STREAM]\n"
           "Prints a printer byte stream (a file, or standard input when STREAM is\n"
           "missing or -) onto pages: one PDF, or one PNG file per page.\n"
           "\n"
           "  -o, --output FILE    FILE.pdf: one PDF; FILE.png: FILE-001.png, FILE-002.png...\n"
           "                       %n in FILE takes the next free job number (catalog-%n.pdf\n"
           "                       gives catalog-1.pdf, then catalog-2.pdf); %% is a %.\n"
           "                       Without it the PDF goes to standard output.\n"
           "  -m, --model NAME     the printer language (below) or a shipped printer's name\n"
           "                       (\"Epson FX 80/100+\") for what the stream cannot tell;\n"
           "                       without it, that of the printer chosen in VEXALO.CFG of\n"
           "                       the current directory. The stream's own language wins\n"
           "                       and is decided anew at each job.\n" +
           page_options_usage() +
           "  -v, --verbose        list the commands skipped as unknown, with counts\n"
           "  -h, --help           this text\n"
           "      --version        the version\n"
           "\n"
           "Models:\n" +
           models +
           "\n"
           "Each file is written beside its name and renamed to it once it is whole,\n"
           "replacing what stands there (a symbolic link too, never followed). When\n"
           "the output fails, or SIGTERM, SIGINT or SIGHUP stops the render, no part\n"
           "of a file is left: a PDF is whole or not there, the PNG pages written\n"
           "whole are kept, and the message names them. A signal's exit status is 128\n"
           "and its number (143 for SIGTERM).\n"
           "\n"
           "Exit status:\n"
           "  0  the pages are written\n"
           "  1  the stream was empty or broke off; the pages before the fault are written\n"
           "  2  a bad argument\n"
           "  3  the stream could not be opened\n"
           "  5  an output file or standard output could not be created or written\n";
}
