/*
 * Recognises the page options in an argument list and stores their checked values.
 * take_page_option tries the names in turn through take_value, which finds the value and moves the
 * index onto it when it is a separate word; a parse function then converts the text. The index
 * ends on the last word used, so a caller still has to step past it. A refused value leaves the
 * setting as it was.
 */
#include "tools/vexalo-render/page_options.h"

#include <charconv>

namespace {

bool parse_dpi(const std::string& text, int* dpi) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text refuses trailing characters: "300dpi" stops after 300
    // and fails, as do "9" and "2401" by range.
    if (ec != std::errc() || end != text.data() + text.size() || value < 10 || value > 2400)
        return false;
    *dpi = value;
    return true;
}

bool parse_margin(const std::string& text, vexalo::render::Unit* margin, std::string* error) {
    const auto length = vexalo::render::length_named(text);
    if (!length) {
        *error = "a margin is inches (0.25) or millimetres (6mm), 100 inches at most, not \"" +
                 text + "\"";
        return false;
    }
    *margin = *length;
    return true;
}

bool parse_paper(const std::string& text, vexalo::render::PaperSettings* paper,
                 std::string* error) {
    const auto named = vexalo::render::paper_named(text);
    if (!named) {
        *error = vexalo::render::paper_problem(text);
        return false;
    }
    // Just the two sizes are copied, so margins taken from earlier arguments survive a later
    // --paper.
    paper->width = named->width;
    paper->height = named->height;
    return true;
}

}  // namespace

bool take_value(const std::vector<std::string>& args, std::size_t* i, const std::string& name,
                std::string* value, bool* missing) {
    const std::string& arg = args[*i];
    if (arg == name) {
        if (*i + 1 >= args.size()) {
            *missing = true;
            // Still true, since the option was recognised; the caller must look at *missing before
            // it uses the value.
            return true;
        }
        *value = args[++*i];
        return true;
    }
    // The length test keeps two-character names such as "-x" out of the "=" form. "--dpi=" matches
    // with an empty value, which is not the same as a missing one.
    if (name.size() > 2 && arg.rfind(name + "=", 0) == 0) {
        *value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

PageOption take_page_option(const std::vector<std::string>& args, std::size_t* i,
                            vexalo::render::PaperSettings* paper, int* dpi, std::string* error) {
    const std::string arg = args[*i];
    std::string value;
    bool missing = false;
    bool ok = true;
    if (take_value(args, i, "--paper", &value, &missing)) {
        // A missing value skips the parser, so its complaint about an empty text does not arise
        // and the message below is the one set.
        ok = missing || parse_paper(value, paper, error);
    } else if (take_value(args, i, "--left-margin", &value, &missing)) {
        ok = missing || parse_margin(value, &paper->left_margin, error);
    } else if (take_value(args, i, "--top-margin", &value, &missing)) {
        ok = missing || parse_margin(value, &paper->top_margin, error);
    } else if (take_value(args, i, "--dpi", &value, &missing)) {
        ok = missing || parse_dpi(value, dpi);
        if (!ok) *error = "--dpi needs a whole number from 10 to 2400, not \"" + value + "\"";
    } else {
        return PageOption::none;
    }
    if (missing) {
        *error = arg + " needs a value";
        return PageOption::bad;
    }
    return ok ? PageOption::taken : PageOption::bad;
}

std::string page_options_usage() {
    return "      --paper SIZE     letter (default), a4, legal, or WxH in inches (8.5x11)\n"
           "                       or millimetres (210x297mm); H is the form length\n"
           "      --left-margin L  where the printer's first column lies on the sheet\n"
           "      --top-margin L   where the top of form lies; L in inches or mm (6mm)\n"
           "      --dpi N          resolution of PNG pages (default 300)\n";
}
