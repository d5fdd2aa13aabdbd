// The command line of vexalo-lib: a command word, then its options and
// operands. Parsing only checks the words; it never touches a file.
#pragma once

#include <string>
#include <vector>

#include "print/catalog.h"

// Exit codes, as --help and the manual page list them.
enum LibExit : int {
    EXIT_DONE = 0,
    EXIT_PROBLEMS = 1,      // check: something is wrong with a library
    EXIT_USAGE = 2,         // a bad argument
    EXIT_NO_LIBRARY = 3,    // a library file missing or unreadable
    EXIT_BAD_IMAGE = 4,     // build: an image or a name cannot be used; nothing written
    EXIT_OUTPUT_FAILED = 5  // a file could not be written
};

enum class LibCommand { none, list, check, show, export_pictures, build, scan, find, gallery };
enum class DrawStyle { braille, blocks, ascii };

struct LibOptions {
    LibCommand command = LibCommand::none;
    const library_family* family = nullptr;  // null: from the library's name or files
    std::vector<std::string> operands;       // libraries, picture numbers or images
    std::string output;                      // export, gallery: the folder; build: the library
    std::string names;                       // build: the names file
    int scale_x = 0, scale_y = 0;            // export: pixels per dot (0: the default)
    DrawStyle style = DrawStyle::braille;
    bool style_given = false;
    bool json = false;        // scan, find: one JSON object a line
    bool problems = false;    // scan: each library's problems under it
    bool duplicates = false;  // scan: the pictures more than one library holds
    bool same = false;        // find: the copies of one picture (LIBRARY N)
    std::string index;        // scan, find: the SQLite index
    std::string glob;         // find: a pattern instead of words
    long limit = 0;           // find: at most this many (0: all)
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program name. False with *error set when
// they do not make a command.
bool parse_lib_options(const std::vector<std::string>& args, LibOptions* options,
                       std::string* error);

// The text of --help.
std::string lib_usage_text();
