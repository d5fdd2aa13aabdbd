/*
 * Compiles the readable help source into the bytes of the help file, and prints such bytes back as
 * source. The parser goes line by line, adding to the last page of the last category, and stops at
 * the first refusal. Limits on a page's length wait until the page ends, and references wait until
 * the whole source is read, since they may name a category further down. Building checks nothing
 * itself and relies on a source that parsed. Printing back opens the bytes as an in-memory file,
 * so it uses the same line and index readers as the help window.
 */
#include "help/help_source.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "help/help_carets.h"
#include "help/help_file.h"
#include "help/help_topics.h"

namespace {

// A reference kept for the final check, with its line for the message.
struct Reference {
    std::string name;
    int source_line;
};

// Fills the caller's HelpSource in place, so that object must outlive the parser, and after a
// refusal it holds what was read so far. One parser serves one text, as the references are not
// cleared.
class SourceParser {
  public:
    SourceParser(const std::string& file_name, HelpSource& source)
        : file_(file_name), source_(source) {}

    bool parse(const std::string& text);
    const std::string& error() const { return error_; }

  private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool refuse(int line, const std::string& reason) {
        error_ = file_ + ":" + std::to_string(line) + ": " + reason;
        return false;
    }
    bool directive(const std::string& line, int n);
    bool category(const std::string& args, int n);
    bool text_line(const std::string& line, int n);
    bool end_page();
    bool check_references();

    std::string file_;
    HelpSource& source_;
    std::string error_;
    std::vector<Reference> references_;
    // Counts over all lines of the current page; end_page sets it back to 0.
    int page_references_ = 0;
};

// What the window shows as written: printable ASCII and the tab. Any other
// byte would reach the terminal or the source printed back as a control.
bool printable_text(const std::string& s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t') || c >= 0x7F) return false;
    return true;
}

bool is_blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Columns a line takes in the window: one per shown byte, tabs to the next
// multiple of 8.
int shown_columns(const HelpScan& scan, const std::string& line) {
    // For "ab" followed by a tab and "c", the tab moves from column 2 to 8 and the result is 9.
    int col = 0;
    for (int i = 0; i < scan.count; ++i)
        for (int k = 0; k < scan.pieces[i].len; ++k)
            col = line[scan.pieces[i].start + k] == '\t' ? (col / 8 + 1) * 8 : col + 1;
    return col;
}

bool SourceParser::parse(const std::string& text) {
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its line feed; pos then passes the end and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool ok = line.rfind("@", 0) == 0 && line.rfind("@@", 0) != 0 ? directive(line, n)
                                                                      : text_line(line, n);
        if (!ok) return false;
    }
    // No directive follows the last page, so it is closed here.
    return end_page() && check_references();
}

bool SourceParser::directive(const std::string& line, int n) {
    // Tested on the prefix alone, before the word is cut off, so "@#note" is a comment too.
    if (line.rfind("@#", 0) == 0) return true;
    std::string word = line.substr(0, line.find_first_of(" \t"));
    std::string args = line.size() > word.size() ? line.substr(word.size()) : "";
    // The finished page is checked before the new category is added, because end_page looks only
    // at the last page.
    if (word == "@category") return end_page() && category(args, n);
    if (word == "@page") {
        if (source_.categories.empty()) return refuse(n, "@page before the first @category");
        if (!is_blank(args)) return refuse(n, "@page takes nothing after it");
        if (!end_page()) return false;
        source_.categories.back().pages.emplace_back();
        return true;
    }
    return refuse(n, "unknown directive " + word + " (a text line beginning with @ is written @@)");
}

bool SourceParser::category(const std::string& args, int n) {
    std::string rest = trimmed(args);
    size_t digits = rest.find_first_of(" \t");
    std::string number = rest.substr(0, digits);
    std::string name = digits == std::string::npos ? "" : trimmed(rest.substr(digits));
    char* stop = nullptr;
    long value = number.empty() ? 0 : std::strtol(number.c_str(), &stop, 10);
    // The empty test comes first, as stop is still null then. The test of *stop refuses "4x",
    // where the conversion ends early.
    if (number.empty() || *stop != '\0' || value < -32768 || value > 32767)
        return refuse(n, "@category needs a number from -32768 to 32767, then a name");
    if (name.empty()) return refuse(n, "@category " + number + " has no name");
    if (name.size() > HELP_NAME_MAX)
        return refuse(n, "category name \"" + name + "\" is longer than 29 characters");
    if (!printable_text(name))
        return refuse(n, "the category name holds a byte that is not printable ASCII or a tab");
    // A reference could not name it: in "^a^^b^" the doubled caret splits the text, and only "b"
    // becomes the reference.
    if (name.find('^') != std::string::npos)
        return refuse(n, "category name \"" + name + "\" holds a caret");
    // The help file's look-ups take the first match, so they would not reach a second category
    // with the same number or name. Names are compared without regard to case, as there.
    for (const auto& c : source_.categories) {
        if (c.number == value)
            return refuse(n, "category number " + number + " is already used on line " +
                                 std::to_string(c.source_line));
        if (strcasecmp(c.name.c_str(), name.c_str()) == 0)
            return refuse(n, "category name \"" + name + "\" is already used on line " +
                                 std::to_string(c.source_line));
    }
    HelpSourceCategory c;
    c.number = static_cast<int>(value);
    c.name = name;
    c.source_line = n;
    // Every category starts with one page, which lets text_line and end_page use the last page
    // without testing for one.
    c.pages.emplace_back();
    source_.categories.push_back(std::move(c));
    return true;
}

bool SourceParser::text_line(const std::string& raw, int n) {
    // One @ is removed, so "@@page" is stored as the text "@page".
    std::string line = raw.rfind("@@", 0) == 0 ? raw.substr(1) : raw;
    if (source_.categories.empty()) {
        if (is_blank(line)) return true;
        return refuse(n, "text before the first @category");
    }
    if (!printable_text(line))
        return refuse(n, "the line holds a byte that is not printable ASCII or a tab");
    if (help_is_marker(line.c_str(), static_cast<int>(line.size()), 'P') ||
        help_is_marker(line.c_str(), static_cast<int>(line.size()), 'E'))
        return refuse(n, "a text line beginning *P or *E would be read as a page break or an end");
    // The added byte is the line feed: 78 + 1 fills one read of 79 exactly. With one byte more,
    // the line feed would be read as a line of its own.
    if (line.size() + 1 > HELP_LINE_MAX)
        return refuse(n, "the line is longer than 78 bytes, carets included");
    // Starts closed for each line, although the window carries the state over. Since a line must
    // also end closed, both agree on every line.
    bool open = false;
    HelpScan scan;
    help_scan_line(line.c_str(), open, scan);
    if (open) return refuse(n, "a reference is not closed on its line");
    if (shown_columns(scan, line) > HELP_TEXT_COLUMNS)
        return refuse(n, "the line is wider than 62 columns");
    for (int i = 0; i < scan.count; ++i) {
        if (!scan.pieces[i].reference) continue;
        std::string ref = line.substr(scan.pieces[i].start, scan.pieces[i].len);
        // Two carets alone show a caret, but "^b^^^" gets here: the doubled caret ends the piece
        // "b^", and the last caret closes an empty one.
        if (ref.empty()) return refuse(n, "an empty reference");
        if (ref.size() > HELP_NAME_MAX)
            return refuse(n, "reference \"" + ref + "\" is longer than 29 characters");
        if (++page_references_ > HELP_PAGE_REFERENCES)
            return refuse(n, "more than 30 references on one page");
        references_.push_back(Reference{ref, n});
    }
    // The carets stay in the stored text, because the window scans them again when it shows the
    // line.
    source_.categories.back().pages.back().push_back(HelpSourceLine{line, n});
    return true;
}

// Only lines without any byte are dropped from the end; one made of spaces stays and counts
// towards the limit.
bool SourceParser::end_page() {
    page_references_ = 0;
    if (source_.categories.empty()) return true;
    auto& page = source_.categories.back().pages.back();
    while (!page.empty() && page.back().text.empty()) page.pop_back();
    // Index 16 is the seventeenth line, the first one too many, so the message points there.
    if (page.size() > HELP_PAGE_LINES)
        return refuse(page[HELP_PAGE_LINES].source_line, "the page has more than 16 lines");
    return true;
}

bool SourceParser::check_references() {
    for (const auto& ref : references_) {
        bool found = false;
        for (const auto& c : source_.categories)
            found = found || strcasecmp(c.name.c_str(), ref.name.c_str()) == 0;
        if (!found)
            return refuse(ref.source_line, "reference \"" + ref.name + "\" names no category");
    }
    return true;
}

void put_entry(std::string& out, int number, const std::string& name, int32_t offset) {
    // Starting from zeros pads the name, and copying at most 29 bytes leaves its last byte as the
    // NUL.
    help_index_entry e{};
    e.cat_number = static_cast<int16_t>(number);
    std::memcpy(e.cat_name, name.data(), std::min(name.size(), sizeof e.cat_name - 1));
    e.text_offset = offset;
    out.append(reinterpret_cast<const char*>(&e), sizeof e);
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool help_source_parse(const std::string& text, const std::string& file_name, HelpSource& source,
                       std::string& error) {
    // Earlier contents are discarded even when the new text is refused.
    source = HelpSource{};
    SourceParser parser(file_name, source);
    if (parser.parse(text)) return true;
    error = parser.error();
    return false;
}

std::string help_file_build(const HelpSource& source) {
    // The readers take this as one line, so it must begin with *I, end in a line feed and fit in
    // 79 bytes.
    const std::string header = "*I VEXALO.HLP help file, built by vexalo-hlp\n";
    // The texts are made first because the index, which precedes them, needs their sizes.
    std::vector<std::string> texts;
    for (const auto& c : source.categories) {
        std::string t;
        for (size_t p = 0; p < c.pages.size(); ++p) {
            if (p > 0) t += "*P\n";
            for (const auto& line : c.pages[p]) t += line.text + "\n";
        }
        texts.push_back(t + "*E\n");
    }
    // The extra record is the end record. Two categories give 45 + 3 * 36 = 153 for the first
    // text; if that takes 20 bytes, the second starts at 173.
    size_t offset = header.size() + (source.categories.size() + 1) * sizeof(help_index_entry);
    std::string out = header;
    for (size_t i = 0; i < source.categories.size(); ++i) {
        put_entry(out, source.categories[i].number, source.categories[i].name,
                  static_cast<int32_t>(offset));
        offset += texts[i].size();
    }
    put_entry(out, 0, "", HELP_INDEX_END);
    for (const auto& t : texts) out += t;
    return out;
}

// One category's text as source lines; pieces of a long line are joined.
static void text_to_source(FILE* file, std::string& text) {
    HelpLine line;
    std::string pending;
    for (;;) {
        HelpLineKind kind = help_read_line(file, line);
        if (kind == HelpLineKind::end) break;
        if (kind == HelpLineKind::page_break) {
            text += "@page\n";
            continue;
        }
        // Appended by length, so a NUL within the line does not cut it short. A text line has at
        // least one byte, which the use of back() below depends on.
        pending.append(line.text, line.len);
        if (pending.back() != '\n') continue;
        pending.pop_back();
        if (!pending.empty() && pending.back() == '\r') pending.pop_back();
        // The added @ keeps a text line such as "@page" from being parsed as a directive later.
        text += (pending.rfind("@", 0) == 0 ? "@" : "") + pending + "\n";
        pending.clear();
    }
}

bool help_file_to_source(const std::string& bytes, std::string& text, std::string& error) {
    // The stream works on this buffer, so it is declared first and destroyed last. Empty input
    // gets one byte, as fmemopen may reject a size of zero, and is refused below.
    std::string copy = bytes.empty() ? std::string(1, '\0') : bytes;
    std::unique_ptr<FILE, FileCloser> file(
        fmemopen(copy.data(), bytes.empty() ? 1 : copy.size(), "rb"));
    help_index_entry first;
    if (!file || bytes.empty() ||
        !help_is_marker(bytes.data(), static_cast<int>(bytes.size()), 'I')) {
        error = "not a help file: it does not begin with *I";
        return false;
    }
    text.clear();
    // Reading a text moves the file position, which does no harm: help_index_read seeks afresh for
    // each i.
    for (int i = 0; help_index_read(file.get(), i, first); ++i) {
        char name[HELP_NAME_MAX + 2];
        help_entry_name(first, name);
        if (!printable_text(name)) {
            error = "the name of category " + std::to_string(first.cat_number) +
                    " holds a byte that is not printable ASCII or a tab";
            return false;
        }
        if (i > 0) text += "\n";
        text += "@category " + std::to_string(first.cat_number) + " " + name + "\n";
        // A record whose offset cannot be reached keeps its @category line but gets no text.
        if (first.text_offset >= 0 && std::fseek(file.get(), first.text_offset, SEEK_SET) == 0)
            text_to_source(file.get(), text);
    }
    return true;
}

bool help_source_has_topics(const HelpSource& source, const std::string& file_name,
                            std::string& error) {
    // The check runs one way: categories that no topic uses are accepted.
    for (const HelpTopicUse& use : HELP_TOPICS) {
        bool found = false;
        for (const HelpSourceCategory& category : source.categories)
            found = found || category.number == use.topic;
        if (!found) {
            error = file_name + ": no category " + std::to_string(use.topic) + ", which " +
                    use.where + " opens";
            return false;
        }
    }
    return true;
}
