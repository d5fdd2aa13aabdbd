// The command line of vexalo-render: where the stream comes from, where the
// pages go, and how to read it. Parsing only checks the words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/language.h"
#include "render/paper.h"

enum RenderExit : int {
    EXIT_RENDERED = 0,
    EXIT_BAD_STREAM = 1,     // the stream was empty or broken off; what came before is written
    EXIT_USAGE = 2,          // a bad argument
    EXIT_NO_INPUT = 3,       // the input file could not be opened or read
    EXIT_OUTPUT_FAILED = 5,  // an output file could not be created or written
};

struct RenderToolOptions {
    std::string input = "-";  // a file, or "-" for standard input
    std::string output;       // "" for standard output (PDF only)
    std::optional<vexalo::render::Language> model;
    vexalo::render::PaperSettings paper;
    int dpi = 300;  // for PNG pages
    bool verbose = false;
    bool help = false;
    bool version = false;
};

bool parse_options(const std::vector<std::string>& args, RenderToolOptions* options,
                   std::string* error);

std::string usage_text();
