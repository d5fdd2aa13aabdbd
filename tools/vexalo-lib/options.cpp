/*
 * Turns the argument list into a LibOptions and holds the help text. parse_lib_options walks the
 * arguments once: the first operand picks the command, later ones are collected, and options go to
 * parse_option, which may move the index on over a value. check_fits and check_operands compare
 * options and operands with the command only after the whole walk, so an option may stand before
 * or after the command word. A failure is false with a message in *error. check_operands judges by
 * that string alone, so it must be empty when the checks begin.
 */
#include "tools/vexalo-lib/options.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A command as it is typed and its value. Words must be unique, since the lookup runs through the
// whole table and a later duplicate would win.
struct CommandWord {
    const char* word;
    LibCommand command;
};

// The table does only the lookup. A new command also needs a case in check_operands and its word
// in the two error messages that spell out the commands by hand.
const CommandWord COMMANDS[] = {
    {"list", LibCommand::list},   {"check", LibCommand::check},
    {"show", LibCommand::show},   {"export", LibCommand::export_pictures},
    {"build", LibCommand::build}, {"scan", LibCommand::scan},
    {"find", LibCommand::find},   {"gallery", LibCommand::gallery}};

// The name must be the whole argument or be followed by "=": "--index" and "--index=a.db" match
// "--index", but "--indexes" does not.
bool is_option(const std::string& arg, const std::string& name) {
    return arg == name || arg.rfind(name + "=", 0) == 0;
}

// The value of an option given as "--name value", "--name=value" or "-x value".
bool take_value(const std::vector<std::string>& args, size_t* i, const std::string& name,
                std::string* value, std::string* error) {
    const std::string& arg = args[*i];
    // The name passed in is the long one even for a short option, so "-o lib" fails this test and
    // takes the next argument. That argument is taken whatever it looks like: "--output --json"
    // gives the value "--json".
    if (arg.rfind(name + "=", 0) == 0) {
        *value = arg.substr(name.size() + 1);
    } else if (*i + 1 < args.size()) {
        *value = args[++*i];
    } else {
        // The value may be a field that an earlier option has filled. In "--output a --output" the
        // old "a" would otherwise pass as the value of the second.
        value->clear();
    }
    // Refuses "--names=" and an empty next argument alike, so that an empty field can go on
    // meaning that the option was not given.
    if (value->empty()) *error = name + " needs a value";
    return !value->empty();
}

bool parse_scale(const std::string& text, LibOptions* options) {
    int x = 0, y = 0;
    char tail = 0;
    // The %c is there to catch anything after the height: "3x5" converts two items and passes,
    // "3x5p" converts three and "3" only one, and both fail.
    if (std::sscanf(text.c_str(), "%dx%d%c", &x, &y, &tail) != 2) return false;
    // The lower bound keeps 0 free to mean that no scale was given. Nothing is stored until both
    // numbers are in range.
    if (x < 1 || y < 1 || x > 64 || y > 64) return false;
    options->scale_x = x, options->scale_y = y;
    return true;
}

// Handles the option at args[*i]. When its value is a separate argument, *i is left on that value
// and the caller's loop steps past it: for "scan --limit 5", *i goes from 1 to 2 and the walk
// continues at 3. An option given twice keeps its last value.
bool parse_option(const std::vector<std::string>& args, size_t* i, LibOptions* options,
                  std::string* error) {
    const std::string& arg = args[*i];
    std::string value;
    if (arg == "--help" || arg == "-h") {
        options->help = true;
    } else if (arg == "--version") {
        options->version = true;
    } else if (is_option(arg, "--family") || arg == "-f") {
        if (!take_value(args, i, "--family", &value, error)) return false;
        options->family = family_named(value);
        // A null family elsewhere means that none was named, so an unknown word has to stop here
        // or it would pass as no choice at all.
        if (!options->family) {
            *error = "unknown family \"" + value + "\" (" + family_word_list() + ")";
            return false;
        }
    } else if (is_option(arg, "--output") || arg == "-o") {
        if (!take_value(args, i, "--output", &options->output, error)) return false;
    } else if (is_option(arg, "--names")) {
        if (!take_value(args, i, "--names", &options->names, error)) return false;
    } else if (is_option(arg, "--scale")) {
        if (!take_value(args, i, "--scale", &value, error)) return false;
        if (!parse_scale(value, options)) {
            *error = "--scale takes WxH, whole pixels per dot from 1 to 64 (e.g. 3x5)";
            return false;
        }
    } else if (arg == "--json" || arg == "--problems") {
        (arg == "--json" ? options->json : options->problems) = true;
    } else if (arg == "--duplicates" || arg == "--same") {
        (arg == "--same" ? options->same : options->duplicates) = true;
    } else if (is_option(arg, "--index")) {
        if (!take_value(args, i, "--index", &options->index, error)) return false;
    } else if (is_option(arg, "--glob")) {
        if (!take_value(args, i, "--glob", &options->glob, error)) return false;
    } else if (is_option(arg, "--limit")) {
        if (!take_value(args, i, "--limit", &value, error)) return false;
        // strtol leaves end at the first character it did not use, so "12a" and "abc" fail on
        // *end, while "0" and "-3" fail on the range. The value is not empty here, as take_value
        // has seen to that. A number too large for a long comes back as LONG_MAX and is accepted.
        char* end = nullptr;
        options->limit = std::strtol(value.c_str(), &end, 10);
        if (*end || options->limit < 1) {
            *error = "--limit takes a whole number above 0";
            return false;
        }
    } else if (arg == "--braille" || arg == "--blocks" || arg == "--ascii") {
        // The three words share one field, so the last one given wins: "--ascii --blocks" draws
        // blocks.
        options->style = arg == "--braille"  ? DrawStyle::braille
                         : arg == "--blocks" ? DrawStyle::blocks
                                             : DrawStyle::ascii;
        // Braille is also the default, so the style alone cannot tell check_fits whether an option
        // was typed.
        options->style_given = true;
    } else {
        *error = "unknown option " + arg;
        return false;
    }
    return true;
}

// Options that only one command takes.
bool check_fits(const LibOptions& o, std::string* error) {
    const LibCommand c = o.command;
    // Writes the message and returns false, so that each test below can refuse in a single return.
    // The first misfit found is the one reported.
    const auto refuse = [&](const char* option, const char* commands) {
        *error = std::string(option) + " belongs to " + commands;
        return false;
    };
    // A field that is not empty counts as given, which holds because take_value refuses empty
    // values. Without a command this test refuses --output too, before check_operands can say that
    // the command is missing.
    if (!o.output.empty() && c != LibCommand::export_pictures && c != LibCommand::build &&
        c != LibCommand::gallery)
        return refuse("--output", "export, build and gallery");
    if (!o.names.empty() && c != LibCommand::build) return refuse("--names", "build");
    // Testing scale_x is enough, since parse_scale sets both numbers together and neither can be
    // 0.
    if (o.scale_x && c != LibCommand::export_pictures && c != LibCommand::build)
        return refuse("--scale", "export and build");
    if (o.style_given && c != LibCommand::show)
        return refuse("--braille, --blocks and --ascii", "show");
    if ((o.json || o.problems) && c != LibCommand::scan)
        return refuse("--json and --problems", "scan");
    return true;
}

// The cases only write a message to *error, and the result is whether it is still empty at the
// end.
bool check_operands(const LibOptions& o, std::string* error) {
    const size_t n = o.operands.size();
    switch (o.command) {
        case LibCommand::none:
            *error = "no command (list, check, show, export, build, scan, find or gallery)";
            return false;
        case LibCommand::list:
        case LibCommand::export_pictures:
            // No operand and too many get different messages. The test for --output runs only when
            // the count is right, so it cannot replace either of them.
            if (n != 1) *error = n ? "one library only" : "no library given";
            if (n == 1 && o.command == LibCommand::export_pictures && o.output.empty())
                *error = "export needs --output FOLDER";
            break;
        case LibCommand::check:
        // For show, the operands after the library are picture numbers. Only their presence is
        // optional here; their form is not looked at.
        case LibCommand::show:
            if (n == 0) *error = "no library given";
            break;
        case LibCommand::scan:
            if (n == 0) *error = "no folder, archive or library given";
            break;
        case LibCommand::gallery:
            // With --index the libraries can come from the index, so no path is needed then. The
            // output folder is needed either way, but is asked for only once the first test
            // passes.
            if (n == 0 && o.index.empty())
                *error = "no folder, archive or library given";
            else if (o.output.empty())
                *error = "gallery needs --output FOLDER";
            break;
        case LibCommand::find:
            // --same reads its operands as a library and a number, so it needs two. Otherwise a
            // word or a --glob pattern will do: "find --glob cat*" passes without operands, a bare
            // "find" does not.
            if (o.same && n < 2)
                *error = "--same needs a LIBRARY and a picture number";
            else if (!o.same && n == 0 && o.glob.empty())
                *error = "no word given to look for";
            break;
        case LibCommand::build:
            // Family, output and images are tested in this order, and only the first one missing
            // is reported.
            if (!o.family)
                *error = "build needs --family (" + std::string(family_word_list()) + ")";
            else if (o.output.empty())
                *error = "build needs --output LIBRARY";
            else if (n == 0)
                *error = "no image given";
            break;
    }
    // Right only if *error came in empty: parse_lib_options clears it, and check_fits leaves it
    // alone when it returns true.
    return error->empty();
}

}  // namespace

// For "list --family pog -- -A", "list" becomes the command, parse_option takes "--family" and
// "pog" together, "--" ends the options, and "-A" is stored as the operand although it starts with
// a dash.
bool parse_lib_options(const std::vector<std::string>& args, LibOptions* options,
                       std::string* error) {
    *options = LibOptions{};
    error->clear();
    bool only_operands = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as an operand. An empty argument comes in here too, before arg[0] is
        // looked at, and is refused.
        if (only_operands || arg.empty() || arg[0] != '-' || arg == "-") {
            if (arg.empty()) {
                *error = "an empty argument";
                return false;
            }
            // Once a command is set, each further operand is kept as it is, so a library may be
            // called "list".
            if (options->command != LibCommand::none) {
                options->operands.push_back(arg);
                continue;
            }
            for (const CommandWord& c : COMMANDS)
                if (arg == c.word) options->command = c.command;
            // No row of COMMANDS holds none, so none after the loop means that no word matched.
            if (options->command == LibCommand::none) {
                *error = "unknown command \"" + arg +
                         "\" (list, check, show, export, build, scan, find or gallery)";
                return false;
            }
        } else if (arg == "--") {
            // Only the first "--" is dropped. A second one meets only_operands already set and is
            // kept as an operand.
            only_operands = true;
        } else if (!parse_option(args, &i, options, error)) {
            return false;
        }
    }
    // Help and version need no command or operands, but they count only after the whole line has
    // parsed: "--help --bogus" is still an error.
    if (options->help || options->version) return true;
    // check_operands runs only when check_fits has passed, so the message of a misplaced option is
    // not overwritten.
    return check_fits(*options, error) && check_operands(*options, error);
}

// The text is kept by hand apart from the code it describes. A change to the exit codes, the scale
// limits or defaults, or the family words has to be made here as well. Backslashes are doubled for
// the string literal, so four in the source print as two.
std::string lib_usage_text() {
    return "usage: vexalo-lib list   [--family FAMILY] LIBRARY\n"
           "       vexalo-lib check  [--family FAMILY] LIBRARY...\n"
           "       vexalo-lib show   [--family FAMILY] [--braille|--blocks|--ascii]\n"
           "                         LIBRARY [N...]\n"
           "       vexalo-lib export [--family FAMILY] [--scale WxH] --output FOLDER LIBRARY\n"
           "       vexalo-lib build  --family FAMILY --output LIBRARY [--names FILE]\n"
           "                         [--scale WxH] IMAGE...\n"
           "       vexalo-lib scan   [--json] [--problems] [--index FILE] [--duplicates]\n"
           "                         PATH...\n"
           "       vexalo-lib find   [--index FILE] [--json] [--limit N] WORD... [PATH...]\n"
           "       vexalo-lib find   [--index FILE] [--json] --glob PATTERN [PATH...]\n"
           "       vexalo-lib find   [--index FILE] [--json] --same LIBRARY N [PATH...]\n"
           "       vexalo-lib gallery [--index FILE] --output FOLDER PATH...\n"
           "       vexalo-lib --help | --version\n"
           "\n"
           "Looks into, checks, exports and builds clip-art libraries, reading them as\n"
           "the catalogue reads them.\n"
           "\n"
           "  list     every picture the catalogue prints: number, name, size\n"
           "  check    what is wrong with each library, one line per problem:\n"
           "           FILE:OFFSET: what is wrong and what the catalogue does about it\n"
           "  show     the pictures (or those numbered N, or N-M) drawn in the terminal,\n"
           "           a screen at a time; plain ASCII when the locale is not UTF-8\n"
           "  export   each picture as a 1-bit PNG in FOLDER, NNN-NAME.png, with its\n"
           "           resolution recorded, and the names in FOLDER/names.txt (a\n"
           "           backslash written \\\\, a control byte \\xHH), written last\n"
           "  build    a library from PBM, PGM, PPM or PNG images (a pixel darker than\n"
           "           half brightness is a dot); names from --names (one a line, UTF-8,\n"
           "           \\\\ and \\xHH read as export writes them) or from the images'\n"
           "           file names. Nothing is written unless every image and name can\n"
           "           be used.\n"
           "  scan     every library in the folders, archives and disc images given (and\n"
           "           the archives inside them), a line each: family, pictures the\n"
           "           catalogue prints, problems as check counts them, and its path;\n"
           "           a names file without its pictures file has family -\n"
           "  find     the pictures whose names hold every WORD (any case, any order), or\n"
           "           match --glob's pattern, or (--same) hold the dots of picture N of\n"
           "           LIBRARY: number, name and library, from the index or by scanning\n"
           "           the PATHs (a PATH holds a / or is a file or folder)\n"
           "  gallery  a web site of every library in the PATHs, in FOLDER: index.html\n"
           "           lists them by place, a page per library shows its pictures (the\n"
           "           PNGs export writes) and links its catalogue as a PDF; a search\n"
           "           box finds pictures by name. It opens from the disk, no server\n"
           "           needed; a second run writes again only the libraries that changed\n"
           "\n"
           "  -f, --family FAMILY  printshop    Print Shop (.NAM, .DAT)\n"
           "                       pog          New Print Shop \"Original\" style (.PNM, .POG)\n"
           "                       png          New Print Shop \"New\" style (.PNM, .PNG)\n"
           "                       printmaster  PrintMaster (.SDR, .SHP)\n"
           "                       newsmaster   NewsMaster (.SDR, .SHP)\n"
           "                       Without it the family comes from the library's\n"
           "                       extension or from the files that exist.\n"
           "  LIBRARY              as vexalo-catalog takes it: a DOS path (ANIMALS,\n"
           "                       ART\\ANIMALS) or a host path (./animals,\n"
           "                       /art/animals.nam), with or without an extension;\n"
           "                       a host path may lead into archives and disc images\n"
           "                       as into folders, their names in any case:\n"
           "                       share.iso/CLIPART/PM-ANIML.ZIP/ANIMALS\n"
           "  -o, --output PATH    export, gallery: the folder (made when missing);\n"
           "                       build: the library, without extension\n"
           "      --scale WxH      export: pixels per dot across and down (default 3x5,\n"
           "                       the proportions of the built-in Epson FX, 120 x 72\n"
           "                       dots an inch); build: the images' pixels per dot\n"
           "                       (default 1x1), a dot where half its pixels are dark\n"
           "      --names FILE     build: the pictures' names, one a line\n"
           "      --braille        show: Braille, 2 x 4 dots a character (the default)\n"
           "      --blocks         show: half blocks, 1 x 2 dots a character\n"
           "      --ascii          show: plain ASCII\n"
           "      --json           scan: one JSON object a line (path, family, pictures,\n"
           "                       problems; an unreadable member as path and error)\n"
           "      --problems       scan: each library's problems, as check says them\n"
           "      --index FILE     scan: write what is found into the SQLite index FILE\n"
           "                       (made when missing; a rescan brings it up to date and\n"
           "                       does not read unchanged archives again); find: look\n"
           "                       there; gallery: the libraries from there, the PATHs\n"
           "                       (if any) scanned into it first. A file that is no index of this "
           "program, is\n"
           "                       damaged or is of a newer schema is left untouched.\n"
           "      --duplicates     scan: the pictures that more than one library holds\n"
           "      --glob PATTERN   find: names matching a shell pattern, in any case\n"
           "      --same           find: the other libraries holding a picture's dots\n"
           "      --limit N        find: at most N pictures\n"
           "  -h, --help           this text\n"
           "      --version        the program's version\n"
           "\n"
           "Print Shop and New Print Shop pictures are 88 x 52 dots: build crops or pads\n"
           "other sizes at the right and bottom, with a warning. Shapes keep their own\n"
           "size, up to the 120 x 64 dots of a catalogue cell.\n"
           "\n"
           "Exit status:\n"
           "    0  done; for check and scan, every library is sound\n"
           "    1  check or scan found something wrong (scan: or could not read a member)\n"
           "    2  bad arguments\n"
           "    3  a file of the library is missing or cannot be read\n"
           "    4  build: an image or a name cannot be used (nothing was written)\n"
           "    5  a file or standard output could not be written\n";
}
