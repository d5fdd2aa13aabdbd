/*
 * Reads the command line into CatalogOptions and holds the help text. Parsing is one pass over the
 * words, in which options that take a value may consume the word after them, followed by checks on
 * how the options go together. Those checks wait for the end of the pass, so the order of options
 * and libraries does not matter. The first problem ends the parse with a message in *error.
 */
#include "tools/vexalo-catalog/options.h"

#include "tools/vexalo-render/page_options.h"

namespace {

// The value of a catalogue option given as "--name value" or "--name=value".
bool take_option(const std::vector<std::string>& args, size_t* i, const std::string& name,
                 std::string* value, std::string* error) {
    // Callers pass the long name even when the word was the short form, so errors name the long
    // option. The short form then takes its value from the next word.
    const std::string& arg = args[*i];
    // With the name "--output", the word "--output=a.pdf" matches in its first 9 characters and
    // leaves "a.pdf". The word "-o" is too short to match, so the next word is taken and *i moves
    // onto it; the caller's loop then steps past it.
    if (arg.size() > name.size() && arg.compare(0, name.size() + 1, name + "=") == 0) {
        *value = arg.substr(name.size() + 1);
    } else if (*i + 1 < args.size()) {
        *value = args[++*i];
    } else {
        *error = name + " needs a value";
        return false;
    }
    // An empty value is refused in both forms, "--cfp=" and "--cfp" followed by an empty word,
    // because an empty string in CatalogOptions means that the option was not given.
    if (value->empty()) {
        *error = name + " needs a value";
        return false;
    }
    return true;
}

bool is_option(const std::string& arg, const std::string& name) {
    // The name must be the whole word or be followed by "=", so "--printers" does not pass for
    // "--printer". Searching backwards from position 0 can match only at the start of the word.
    return arg == name || arg.rfind(name + "=", 0) == 0;
}

}  // namespace

// Starts from fresh defaults, so nothing of an earlier parse remains. On false the options may be
// partly filled and are not to be used. An option given twice keeps its last value, while
// libraries add up.
bool parse_options(const std::vector<std::string>& args, CatalogOptions* options,
                   std::string* error) {
    *options = CatalogOptions{};
    // Kept as a word until the pass is over: an unknown family does not get in the way of --help,
    // and of several only the last is looked up.
    std::string family;
    bool only_operands = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as a library name here; as the value of --output it is consumed by
        // take_option and does not reach this test. The empty word is let in before arg[0] is
        // looked at, to get its own message, and is refused after "--" as well.
        if (only_operands || arg.empty() || arg[0] != '-' || arg == "-") {
            if (arg.empty()) {
                *error = "the library name is empty";
                return false;
            }
            options->libraries.push_back(arg);
        } else if (arg == "--") {
            // From here on words that begin with "-" are libraries: "-- -o" asks for a library
            // called "-o".
            only_operands = true;
        } else if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--version") {
            options->version = true;
        } else if (arg == "--list-printers") {
            options->list_printers = true;
        } else if (arg == "--no-wait") {
            options->no_wait = true;
        } else if (is_option(arg, "--family") || arg == "-f") {
            if (!take_option(args, &i, "--family", &family, error)) return false;
        } else if (is_option(arg, "--printer") || arg == "-p") {
            if (!take_option(args, &i, "--printer", &options->printer, error)) return false;
        } else if (is_option(arg, "--cfp")) {
            if (!take_option(args, &i, "--cfp", &options->cfp, error)) return false;
        } else if (is_option(arg, "--output") || arg == "-o") {
            if (!take_option(args, &i, "--output", &options->output, error)) return false;
        } else if (const PageOption page =
                       take_page_option(args, &i, &options->paper, &options->dpi, error);
                   page != PageOption::none) {
            // The page options are tried after the catalogue's own, and the call may move i past a
            // value as take_option does. A result of none falls through to the unknown option,
            // while bad ends the parse with the error that the call was handed.
            if (page == PageOption::bad) return false;
            // Remembered apart from the values, since a --dpi equal to the default could not be
            // told from none given. main refuses page options when the output is not a page file.
            options->page_options = true;
        } else {
            *error = "unknown option " + arg;
            return false;
        }
    }
    // Help and version need no library, so the checks below are skipped. A bad word anywhere in
    // the line has already failed by now, even one after --help.
    if (options->help || options->version) return true;
    // Null has to mean "not given" to the code that expands the libraries, so a word that
    // family_named does not know is refused at once.
    options->family = family.empty() ? nullptr : family_named(family);
    if (!family.empty() && !options->family) {
        *error =
            "unknown family \"" + family + "\" (printshop, pog, png, printmaster or newsmaster)";
        return false;
    }
    // Listing the printers works without a library; any that are given along with it are not
    // looked at.
    if (options->libraries.empty() && !options->list_printers) {
        *error = "no library given";
        return false;
    }
    // The printer file is used only to choose a printer or to list the names. Alone, --cfp would
    // have no effect on the catalogue.
    if (!options->cfp.empty() && options->printer.empty() && !options->list_printers) {
        *error = "--cfp names the file --printer chooses from; give --printer NAME too";
        return false;
    }
    // The bar marks a command, so with nothing after it there is none to run.
    if (options->output == "|") {
        *error = "--output |COMMAND needs a command after the bar";
        return false;
    }
    return true;
}

// The exit codes here repeat CatalogExit, and the family words repeat those in the error of
// parse_options; a change to one needs the same change in the other. The text of the page options
// is inserted from page_options_usage().
std::string usage_text() {
    return "usage: vexalo-catalog [--family FAMILY] [--printer NAME [--cfp FILE]]\n"
           "                      [--output TARGET [--no-wait]] LIBRARY...\n"
           "       vexalo-catalog [--family FAMILY] [--printer NAME [--cfp FILE]]\n"
           "                      --output FILE.pdf|FILE.png [PAGE OPTIONS] LIBRARY...\n"
           "       vexalo-catalog --list-printers [--cfp FILE]\n"
           "       vexalo-catalog --help | --version\n"
           "\n"
           "Prints the graphics catalogue of each library as the Print menu does, byte for\n"
           "byte, without the screen, one after another.\n"
           "\n"
           "  -f, --family FAMILY  printshop    Print Shop (.NAM and .DAT)\n"
           "                       pog          New Print Shop, \"Original\" style (.PNM and "
           ".POG)\n"
           "                       png          New Print Shop, \"New\" style (.PNM and .PNG)\n"
           "                       printmaster  PrintMaster (.SDR and .SHP)\n"
           "                       newsmaster   NewsMaster (.SDR and .SHP)\n"
           "  LIBRARY              the library's name, with or without an extension: a DOS\n"
           "                       path (ANIMALS, ART\\ANIMALS, D:\\ART\\ANIMALS, any case) or a\n"
           "                       host path (./animals, /home/me/art/animals.nam). The page\n"
           "                       header names it as the menu does: a DOS path in upper\n"
           "                       case, a host path as given. A host path may lead\n"
           "                       into archives and disc images as into folders\n"
           "                       (share.iso/CLIPART/PM-ANIML.ZIP/ANIMALS). A folder,\n"
           "                       an archive or a disc image stands for every library\n"
           "                       in it (of FAMILY, when given), in path order.\n"
           "                       Without --family, each library's family comes from\n"
           "                       its files.\n"
           "  -p, --printer NAME   the printer of that name in VEXALO.CFP, installed as the\n"
           "                       printer selection does; without it, the printer of\n"
           "                       VEXALO.CFG in the current directory, else the built-in\n"
           "                       Epson FX 80/100+. Rows per page come with the printer.\n"
           "      --cfp FILE       the printer file to choose from (default: VEXALO.CFP of\n"
           "                       the current directory, else of the data directory)\n"
           "  -o, --output TARGET  where the bytes go, as a printer port's target: a file\n"
           "                       (appended to), a device such as /dev/usb/lp0, or\n"
           "                       \"|command\" (fed on its standard input, e.g. \"|lp -o raw\").\n"
           "                       Default (or -): standard output, which must not be a\n"
           "                       terminal. A file, device or named pipe is locked for\n"
           "                       the whole catalogue: a job that finds it locked by\n"
           "                       another waits until that one is done.\n"
           "                       FILE.pdf or FILE.png (any case) instead renders the\n"
           "                       catalogues as vexalo-render does, with the page options\n"
           "                       below: one PDF with a bookmark at the first page of\n"
           "                       each library, named by its path, or FILE-001.png,\n"
           "                       FILE-002.png...; %n takes the next free job number. The\n"
           "                       file is written beside its name and renamed to it once\n"
           "                       whole: a render that fails leaves none.\n"
           "      --no-wait        an output another job holds fails at once (\"busy\")\n"
           "      --list-printers  the printer names of the printer file, one a line\n"
           "  -h, --help           this text\n"
           "      --version        the program's version\n"
           "\n"
           "Page options, for an output FILE.pdf or FILE.png:\n" +
           page_options_usage() +
           "\n"
           "Progress is shown on standard error when it is a terminal. A VEXALO.CFG that\n"
           "cannot be used is reported there and the defaults are used, as in the menu.\n"
           "What is wrong with the library (names without pictures, a file cut short, a\n"
           "shape larger than its cell...) is said there too, as warnings, one a line as\n"
           "vexalo-lib check says it, once the catalogue has ended (after what the output\n"
           "said, before the line of a stop); the bytes and the exit status stay as they\n"
           "are.\n"
           "\n"
           "Exit status:\n"
           "    0  the catalogue was printed\n"
           "    2  bad arguments (or standard output is a terminal)\n"
           "    3  a file of a library is missing or cannot be read, or an argument\n"
           "         names no library (the others are printed)\n"
           "    4  the printer file is missing or unusable, or has no printer of that name\n"
           "    5  the output could not be opened or written, or the pages not rendered\n"
           "  130  stopped by Ctrl-C or SIGTERM: the catalogue ends as the pause dialog's\n"
           "         Stop ends it (text spacing and the end-of-job command); a second\n"
           "         Ctrl-C ends the program at once\n";
}
