// The paper the pages are printed on: its size, and where the printer's
// first column and top-of-form line lie on a sheet.
#pragma once

#include <optional>
#include <string>

#include "render/page_sink.h"

namespace vexalo::render {

struct PaperSettings {
    Unit width = kUnitsPerInch * 17 / 2;  // letter, 8.5 inches
    Unit height = kUnitsPerInch * 11;     // the form length of continuous paper
    Unit left_margin = 0;                 // from the sheet's left edge to column 0
    Unit top_margin = 0;                  // from the sheet's top edge to the top of form
};

// "letter", "a4", "legal" or WxH in inches ("8.5x11") or millimetres
// ("210x297mm"); nothing when the text is none of these, or names a sheet
// smaller than an inch or larger than 100 inches either way.
std::optional<PaperSettings> paper_named(const std::string& text);
// Why paper_named takes none of the text: "" when it does.
std::string paper_problem(const std::string& text);

// A length in inches ("0.25", "1") or millimetres ("6mm"), at least 0.
std::optional<Unit> length_named(const std::string& text);

}  // namespace vexalo::render
