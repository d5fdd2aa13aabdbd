// show: the pictures drawn in the terminal side by side, each under its
// number and name, a screen at a time when the output is a terminal.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/picture_names.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/picture_dots.h"
#include "tools/vexalo-lib/terminal_art.h"
#include "tools/vexalo-lib/terminal_text.h"

namespace {

struct Drawn {
    std::string label;  // "  12 CIRCLE 12"
    std::vector<std::string> lines;
    size_t width = 0;  // columns, label and drawing alike
};

// The pictures the operands after the library name choose (N or N-M), as
// first and last numbers, in their order; all of them without operands.
using Range = std::pair<size_t, size_t>;
bool chosen_ranges(const LibOptions& options, size_t count, std::vector<Range>* ranges) {
    // A lone operand is the library's name, which means every picture; an empty library gets no
    // range.
    if (options.operands.size() == 1 && count > 0) ranges->push_back({1, count});
    for (size_t i = 1; i < options.operands.size(); ++i) {
        const std::string& word = options.operands[i];
        unsigned long first = 0, last = 0;
        int used = 0;
        // %n gives the characters read, and only a word read to its end passes below: "12-15"
        // gives 5 of 5, while "12x" is tried as a single number and gives 2 of 3. A plain "7"
        // becomes the range 7-7.
        const bool range = std::sscanf(word.c_str(), "%lu-%lu%n", &first, &last, &used) == 2;
        if (!range && std::sscanf(word.c_str(), "%lu%n", &first, &used) == 1) last = first;
        if (used != static_cast<int>(word.size()) || first < 1 || last < first || last > count) {
            say("no picture \"" + word + "\": the library prints pictures 1 to " +
                std::to_string(count));
            return false;
        }
        ranges->push_back({first, last});
    }
    return true;
}

// Asks the terminal first. When standard output is none, or reports a zero size, COLUMNS and LINES
// are used, each falling back by itself to 80 or 24.
void terminal_size(int* cols, int* lines) {
    struct winsize ws = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        *cols = ws.ws_col, *lines = ws.ws_row;
        return;
    }
    const char* c = std::getenv("COLUMNS");
    const char* l = std::getenv("LINES");
    *cols = c && std::atoi(c) > 0 ? std::atoi(c) : 80;
    *lines = l && std::atoi(l) > 0 ? std::atoi(l) : 24;
}

size_t columns(const std::string& utf8) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a Braille character,
    // three bytes long, adds one column.
    for (const char ch : utf8) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// Cuts a label to width columns.
std::string cut_to(const std::string& utf8, size_t width) {
    std::string out;
    size_t n = 0;
    for (const char ch : utf8) {
        const bool lead = (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        // The cut falls on the first byte of the character after the last that fits, so none is
        // split: with width 2, "añb" keeps both bytes of its ñ.
        if (lead && n++ == width) break;
        out += ch;
    }
    return out;
}

// Asks to go on; false when the user wants no more.
bool more(std::FILE* tty) {
    std::fputs("-- more: Enter, q to stop --", stdout);
    std::fflush(stdout);
    char answer[64];
    const bool go = std::fgets(answer, sizeof answer, tty) && answer[0] != 'q' && answer[0] != 'Q';
    // The answer's newline moved the cursor down: the prompt's line goes.
    std::fputs("\033[A\r\033[K", stdout);
    return go;
}

void print_row(const std::vector<Drawn>& row) {
    size_t height = 0;
    for (const Drawn& d : row) height = std::max(height, d.lines.size());
    std::string text;
    for (size_t line = 0; line <= height; ++line) {
        std::string out;
        for (const Drawn& d : row) {
            const std::string& cell = line == 0                   ? d.label
                                      : line - 1 < d.lines.size() ? d.lines[line - 1]
                                                                  : std::string();
            out += padded(cell, d.width) + "  ";
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        text += out + "\n";
    }
    std::fputs(text.c_str(), stdout);
}

}  // namespace

int run_show(const LibOptions& options) {
    OpenLibrary lib;
    if (const int status = open_one_library(options, options.operands[0], &lib)) return status;
    std::vector<Range> ranges;
    if (!chosen_ranges(options, lib.counts().printed(), &ranges)) return EXIT_USAGE;
    const bool utf8 = terminal_speaks_utf8();
    const DrawStyle style = utf8 ? options.style : DrawStyle::ascii;
    int cols = 80, lines = 24;
    terminal_size(&cols, &lines);
    // Null when the output is no terminal or /dev/tty cannot be opened, and then flush_row never
    // pauses. Answers come from the terminal, not from standard input.
    std::FILE* tty = isatty(STDOUT_FILENO) ? std::fopen("/dev/tty", "r") : nullptr;

    std::vector<Drawn> row;
    size_t row_width = 0;
    int used_lines = 0;
    bool go_on = true;
    const auto flush_row = [&] {
        if (row.empty()) return;
        size_t height = 0;
        for (const Drawn& d : row) height = std::max(height, d.lines.size() + 1);
        // height counts the label, and a blank line follows each row. On 24 lines with rows of 11,
        // the first two pass (0, then 12 + 11 = 23) and the third (24 + 11) asks first. Right
        // after a pause nothing is asked, however tall the row.
        if (tty && used_lines > 0 && used_lines + int(height) >= lines) {
            go_on = more(tty);
            used_lines = 0;
        }
        if (go_on) print_row(row);
        used_lines += int(height) + 1;
        if (go_on) std::fputs("\n", stdout);
        row.clear();
        row_width = 0;
    };
    const auto add = [&](const library_name& name, const library_picture& picture) {
        Drawn d;
        d.lines = draw_picture(picture_bitmap(picture), style);
        d.width = std::max<size_t>(d.lines.empty() ? 0 : columns(d.lines[0]), 12);
        char number[24];
        std::snprintf(number, sizeof number, "%ld ", name.number);
        d.label = cut_to(number + shown_name(name.record, utf8), d.width);
        // The 2 is the gap print_row adds. On 80 columns, pictures 24 wide take 26 each: three
        // make 78 and the fourth starts a new row. A picture wider than the terminal gets a row to
        // itself.
        if (!row.empty() && row_width + d.width + 2 > size_t(cols)) flush_row();
        row_width += d.width + 2;
        row.push_back(std::move(d));
    };
    // Each range read from the start: only the pictures it draws keep dots.
    for (const Range& range : ranges) {
        if (!go_on || !lib.rewind()) break;
        library_records records(*lib.family, lib.files.names, lib.files.pictures, range.first == 1);
        library_name name;
        library_picture picture;
        for (size_t n = 1; go_on && n <= range.second && records.next(&name, &picture); ++n) {
            // Set one record early, before next() reads the first picture wanted: for 12-14 that
            // is at n = 11. A range from 1 has no record before it, so the constructor is told
            // instead.
            if (n + 1 == range.first) records.keep_dots(true);
            if (n >= range.first) add(name, picture);
        }
    }
    if (go_on) flush_row();
    if (tty) std::fclose(tty);
    return std::fflush(stdout) == 0 ? EXIT_DONE : EXIT_OUTPUT_FAILED;
}
