// The options that say how pages are made, as vexalo-render takes them and
// vexalo-catalog takes them for its page output: --paper, --left-margin,
// --top-margin and --dpi.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "render/paper.h"

// "--name=value" or "--name value" (and "-x value" for the short forms):
// true when args[*i] is the option, its value in *value, or *missing set
// when none follows.
bool take_value(const std::vector<std::string>& args, std::size_t* i, const std::string& name,
                std::string* value, bool* missing);

enum class PageOption { none, taken, bad };

// Takes args[*i] and its value when it is one of the page options: none
// when it is another word, bad with *error set when its value is wrong.
PageOption take_page_option(const std::vector<std::string>& args, std::size_t* i,
                            vexalo::render::PaperSettings* paper, int* dpi, std::string* error);

// The lines of a usage text for them.
std::string page_options_usage();
