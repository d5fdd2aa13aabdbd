// The readable source of the help file and its compilation. A source is
// plain ASCII text, one section per category:
//
//   @category 4 Printing
//   Text lines as the window shows them, ^See also^ references in carets.
//   @page
//   The next page.
//
// Lines beginning "@#" are comments, "@@" stands for a line beginning "@".
// Blank lines at the end of a page are dropped.
#pragma once

#include <string>
#include <vector>

struct HelpSourceLine {
    std::string text;
    int source_line = 0;
};

struct HelpSourceCategory {
    int number = 0;
    std::string name;
    int source_line = 0;
    std::vector<std::vector<HelpSourceLine>> pages;
};

struct HelpSource {
    std::vector<HelpSourceCategory> categories;
};

// Layout limits of the help window the compiler enforces.
constexpr int HELP_PAGE_LINES = 16;
constexpr int HELP_TEXT_COLUMNS = 62;
constexpr int HELP_PAGE_REFERENCES = 30;

// Parses and checks a source. On a refusal, error is "file:line: reason".
bool help_source_parse(const std::string& text, const std::string& file_name, HelpSource& source,
                       std::string& error);

// True when the source has a category for every topic of HELP_TOPICS;
// otherwise false, with error naming the first one missing and what opens it.
bool help_source_has_topics(const HelpSource& source, const std::string& file_name,
                            std::string& error);

// The bytes of the help file for a checked source.
std::string help_file_build(const HelpSource& source);

// An existing help file printed back as source; false (with the reason) when
// the bytes are not a help file.
bool help_file_to_source(const std::string& bytes, std::string& text, std::string& error);
