// Every program has a manual page, answers --version with the project's
// version, and its --help names the same options and exit codes as its page.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/program_run.h"

namespace {

namespace fs = std::filesystem;

using Words = std::set<std::string>;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t indent_of(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

// The words of a line that open with a dash ("-f, --family FAMILY" gives -f
// and --family), up to the first double blank, where a description starts.
void add_option_words(const std::string& line, Words* words) {
    const std::string head =
        line.substr(indent_of(line), line.find("  ", indent_of(line)) - indent_of(line));
    static const std::regex option(R"((?:^|[\s,|\[])(--?[A-Za-z0-9][A-Za-z0-9-]*))");
    for (std::sregex_iterator it(head.begin(), head.end(), option), end; it != end; ++it)
        words->insert((*it)[1]);
}

// The page as a reader sees it, without the overstrike of bold and
// underlined text, by section.
std::map<std::string, std::vector<std::string>> page_sections(const std::string& page) {
    const ProgramRun shown = run_program("/usr/bin/mandoc", {"-T", "ascii", page});
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    const std::string plain = std::regex_replace(shown.out, std::regex(".\b"), "");
    std::map<std::string, std::vector<std::string>> sections;
    std::string current;
    for (const std::string& line : lines_of(plain)) {
        if (!line.empty() && line[0] != ' ')
            current = line;
        else
            sections[current].push_back(line);
    }
    return sections;
}

// A tag of the page's lists stands at the section's indent; deeper lines are
// descriptions or lists within them.
Words page_tags(const std::vector<std::string>& section, bool options) {
    Words words;
    for (const std::string& line : section) {
        if (line.empty() || indent_of(line) != 7) continue;
        const char first = line[7];
        if (options && first == '-') add_option_words(line, &words);
        if (!options && std::isdigit(static_cast<unsigned char>(first)))
            words.insert(line.substr(7, line.find(' ', 7) - 7));
    }
    return words;
}

Words help_options(const std::string& help) {
    Words words;
    for (const std::string& line : lines_of(help))
        if (indent_of(line) >= 2 && indent_of(line) < line.size() && line[indent_of(line)] == '-')
            add_option_words(line, &words);
    return words;
}

Words help_exit_codes(const std::string& help) {
    Words codes;
    bool in_list = false;
    static const std::regex code(R"(^\s+(\d+)\s)");
    for (const std::string& line : lines_of(help)) {
        if (line.rfind("Exit status:", 0) == 0) in_list = true;
        std::smatch m;
        if (in_list && std::regex_search(line, m, code)) codes.insert(m[1]);
    }
    return codes;
}

std::string joined(const Words& words) {
    std::string text;
    for (const std::string& w : words) text += w + " ";
    return text;
}

std::vector<fs::path> program_pages() {
    std::vector<fs::path> pages;
    for (const fs::directory_entry& e : fs::directory_iterator(VEXALO_BUILD_DIR "/man"))
        if (e.path().extension() == ".1") pages.push_back(e.path());
    return pages;
}

TEST(ManualPages, EachProgramsHelpAndVersionAgreeWithItsPage) {
    const std::vector<fs::path> pages = program_pages();
    ASSERT_GE(pages.size(), 4u);
    for (const fs::path& page : pages) {
        const std::string name = page.stem().string();
        SCOPED_TRACE(name);
        const std::string program = VEXALO_BIN_DIR "/" + name;
        ASSERT_TRUE(fs::exists(program)) << "a page without its program";

        const ProgramRun version = run_program(program, {"--version"});
        EXPECT_EQ(version.exit_code, 0);
        EXPECT_EQ(version.out, name + " (Vexalo) " VEXALO_PROJECT_VERSION "\n");

        const ProgramRun help = run_program(program, {"--help"});
        EXPECT_EQ(help.exit_code, 0) << help.err;
        const auto sections = page_sections(page.string());
        const Words options = help_options(help.out);
        EXPECT_EQ(joined(options), joined(page_tags(sections.at("OPTIONS"), true)));
        EXPECT_EQ(joined(help_exit_codes(help.out)),
                  joined(page_tags(sections.at("EXIT STATUS"), false)));
        EXPECT_TRUE(options.count("--help") && options.count("--version")) << joined(options);
    }
}

}  // namespace
