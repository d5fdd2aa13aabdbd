// vexalo-hlp: compiles the readable help source into VEXALO.HLP, and prints
// an existing VEXALO.HLP back as source.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "help/help_source.h"
#include "platform/host_file.h"
#include "platform/shown_text.h"
#include "platform/std_descriptors.h"
#include "platform/tool_output.h"
#include "vexalo_version.h"

// Kept apart from OPTIONS so that bad arguments show only these lines, while --help prints both.
static const char USAGE[] =
    "usage: vexalo-hlp SOURCE -o VEXALO.HLP   compile a help source\n"
    "       vexalo-hlp -d VEXALO.HLP          print a help file as source\n"
    "       vexalo-hlp --help | --version\n";

// Starts with a line break, which leaves an empty line after USAGE when --help prints the two in a
// row.
static const char OPTIONS[] =
    "\n"
    "  -o FILE        the help file to write; it is written beside and renamed\n"
    "                 over the old one, so a failed build leaves no half file\n"
    "  -d FILE        print FILE back as help source on standard output\n"
    "  -h, --help     this text\n"
    "  --version      the program's version\n"
    "\n"
    "Exit status:\n"
    "    0  done\n"
    "    1  a file could not be read or written, or the source is refused (the\n"
    "       message names the file and the line)\n"
    "    2  bad arguments\n";

// Returns the status for bad arguments, so main can end with it directly.
static int usage() {
    std::cerr << USAGE;
    return 2;
}

// Reads, parses and checks the source before the output is touched; a failure in any of these
// returns 1 with the old help file still in place.
static int compile(const std::string& source_path, const std::string& out_path) {
    std::string text, error;
    if (!read_host_file(source_path, &text)) {
        std::cerr << "vexalo-hlp: cannot read " << shown_text(source_path) << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    HelpSource source;
    // The topics are checked only once parsing has succeeded, and both steps report through the
    // same error. A source that parses but fails the topics check is refused like a syntax error.
    if (!help_source_parse(text, source_path, source, error) ||
        !help_source_has_topics(source, source_path, error)) {
        std::cerr << shown_text(error) << "\n";
        return 1;
    }
    // The help file is built whole in memory and handed over in one call.
    if (!replace_host_file(out_path, help_file_build(source))) {
        std::cerr << "vexalo-hlp: cannot write " << shown_text(out_path) << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    return 0;
}

// Converts the whole file into text first, so a help file that is refused part way prints no
// source at all.
static int decompile(const std::string& path) {
    std::string bytes, text, error;
    if (!read_host_file(path, &bytes)) {
        std::cerr << "vexalo-hlp: cannot read " << shown_text(path) << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    if (!help_file_to_source(bytes, text, error)) {
        std::cerr << shown_text(path) << ": " << shown_text(error) << "\n";
        return 1;
    }
    std::cout << text;  // whether it arrived is checked at the end
    return 0;
}

int main(int argc, char** argv) {
    // Done first, so that no file opened later can land on the number of a closed standard
    // descriptor.
    const bool output_closed = ensure_standard_descriptors().output_closed();
    // With the signal ignored, a write past the file size limit fails with an error that can be
    // reported, instead of ending the program.
    ignore_file_size_signal();
    // Whether what went to standard output arrived is said at the end.
    const auto answered = [&](int status) {
        return exit_after_output("vexalo-hlp", output_closed, status, 1);
    };
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << USAGE << OPTIONS;
        return answered(0);
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        print_version("vexalo-hlp");
        return answered(0);
    }
    // Goes through answered because the source is printed on standard output, and a lost write
    // there must change the exit status. compile below writes only its own file and reports that
    // itself.
    if (argc == 3 && std::strcmp(argv[1], "-d") == 0) return answered(decompile(argv[2]));
    if (argc == 4 && std::strcmp(argv[2], "-o") == 0) return compile(argv[1], argv[3]);
    return usage();
}
