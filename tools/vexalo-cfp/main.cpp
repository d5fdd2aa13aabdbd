// vexalo-cfp: compiles readable printer definitions into VEXALO.CFP, and
// prints a VEXALO.CFP, or the printer held in a VEXALO.CFG, back as source.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/host_file.h"
#include "platform/shown_text.h"
#include "platform/std_descriptors.h"
#include "platform/tool_output.h"
#include "printer/cfp_source.h"
#include "vexalo_version.h"

namespace {

// The exit statuses listed here restate what compile, print and usage return, so change them
// together.
const char HELP[] =
    "usage: vexalo-cfp SOURCE -o VEXALO.CFP   compile printer definitions\n"
    "       vexalo-cfp -d FILE                print a VEXALO.CFP, or the printer of a\n"
    "                                         VEXALO.CFG (a name ending in .CFG), as\n"
    "                                         source\n"
    "       vexalo-cfp --help | --version\n"
    "\n"
    "  -o FILE    the printer definition file to write; it is written beside and\n"
    "             renamed over the old one, so a failed build leaves no half file\n"
    "  -d FILE    print FILE back as printer definitions on standard output\n"
    "  -h, --help this text\n"
    "  --version  the program's version\n"
    "\n"
    "Exit status:\n"
    "    0  done\n"
    "    1  a file could not be read or written, or the source is refused (the\n"
    "       message names the file and the line)\n"
    "    2  bad arguments\n";

// For bad arguments: the text goes to standard error, and main returns the 2 as it is.
int usage() {
    std::cerr << "usage: vexalo-cfp SOURCE -o VEXALO.CFP | -d FILE | --help | --version\n"
                 "Try 'vexalo-cfp --help' for more information.\n";
    return 2;
}

// Compares the last four characters in upper case: "old.cfg" gives ".CFG" and is true. A path
// shorter than four is refused first, since size() - 4 would wrap around to a huge position.
bool ends_with_cfg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == ".CFG";
}

// The output is touched only after the whole source has been read and parsed, so a refused source
// leaves the old file as it was.
int compile(const std::string& source_path, const std::string& out_path) {
    std::string text, error;
    if (!read_host_file(source_path, &text)) {
        std::cerr << "vexalo-cfp: cannot read " << shown_text(source_path) << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    std::vector<printer_def> printers;
    // The parser is given source_path to name the file in its messages, so no program name is put
    // in front here.
    if (!cfp_parse(text, source_path, &printers, &error)) {
        std::cerr << shown_text(error) << "\n";
        return 1;
    }
    if (!replace_host_file(out_path, cfp_image(printers))) {
        std::cerr << "vexalo-cfp: cannot write " << shown_text(out_path) << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    return 0;
}

// Prints nothing on standard output until the file has been decoded, so a refused file gives an
// error and no partial source.
int print(const std::string& path) {
    std::string bytes, error, note;
    if (!read_host_file(path, &bytes)) {
        std::cerr << "vexalo-cfp: cannot read " << shown_text(path) << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    std::vector<printer_def> printers;
    // The name alone decides how the bytes are read: a .CFG file as a configuration holding one
    // printer, any other as a printer file.
    if (!cfp_read_image(bytes, ends_with_cfg(path), &printers, &error, &note)) {
        std::cerr << shown_text(path) << ": " << shown_text(error) << "\n";
        return 1;
    }
    // A note can come with a successful read. It goes to standard error to stay out of the source
    // on standard output.
    if (!note.empty()) std::cerr << shown_text(path) << ": " << shown_text(note) << "\n";
    std::cout << "# Printer definitions of " << path << "\n";
    for (const printer_def& def : printers) std::cout << "\n" << cfp_format(def);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before any file is opened, since a new file would otherwise take the number of a
    // closed standard descriptor and receive the program's messages.
    const bool output_closed = ensure_standard_descriptors().output_closed();
    ignore_file_size_signal();
    // Whether what went to standard output arrived is said at the end.
    const auto answered = [&](int status) {
        return exit_after_output("vexalo-cfp", output_closed, status, 1);
    };
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && first == "--version") {
        print_version("vexalo-cfp");
        return answered(0);
    }
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::cout << HELP;
        return answered(0);
    }
    if (argc == 3 && first == "-d") return answered(print(argv[2]));
    // The source must come before -o; any other order falls through to usage. compile prints
    // nothing on standard output, so its status needs no answered.
    if (argc == 4 && std::string(argv[2]) == "-o") return compile(argv[1], argv[3]);
    return usage();
}
