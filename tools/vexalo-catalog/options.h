// The command line of vexalo-catalog: what to print, with which printer, to
// where. Parsing never touches a file; it only checks the words.
#pragma once

#include <string>
#include <vector>

#include "print/catalog.h"
#include "render/paper.h"

// Exit codes, as --help lists them.
enum CatalogExit : int {
    EXIT_PRINTED = 0,
    EXIT_USAGE = 2,          // a bad argument
    EXIT_NO_LIBRARY = 3,     // a library file missing or unreadable
    EXIT_NO_PRINTER = 4,     // VEXALO.CFP missing or unreadable, or no printer of that name
    EXIT_OUTPUT_FAILED = 5,  // the output could not be opened or written
    EXIT_INTERRUPTED = 130   // Ctrl-C or SIGTERM stopped the catalogue
};

struct CatalogOptions {
    const library_family* family = nullptr;  // null: each library's from its files
    std::vector<std::string> libraries;      // libraries, folders and archives, as given
    std::string printer;  // a printer name of VEXALO.CFP; "" for VEXALO.CFG or the built-in one
    std::string cfp;      // host path of the printer file; "" to look for VEXALO.CFP
    std::string output;   // a port target: a path or "|command"; "" for standard output
    // How the pages of an output FILE.pdf or FILE.png are made.
    vexalo::render::PaperSettings paper;
    int dpi = 300;
    bool page_options = false;  // one of them was given
    bool list_printers = false;
    bool no_wait = false;  // an output another job holds fails at once, as "busy"
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name. False with *error set when
// they do not make a command.
bool parse_options(const std::vector<std::string>& args, CatalogOptions* options,
                   std::string* error);

// The text of --help.
std::string usage_text();
