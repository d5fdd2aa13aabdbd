/*
 * Turns a paper name or a length into whole grid units, or into nothing when the text does not
 * parse or is out of range. The text is lowercased, loses a unit suffix and is read as an exact
 * fraction, which is rounded once at the end. paper_named() and paper_problem() share one parser
 * and one size check, so a name is refused exactly when there is a message for it.
 */
#include "render/paper.h"

#include <cctype>

namespace vexalo::render {

namespace {

// A decimal number as a fraction: digits, an optional point and decimals.
struct Decimal {
    long long numerator = 0;
    long long denominator = 1;
};

// Takes digits and at most one point, so a sign, a space or a second point gives nothing and no
// result is negative. "8.5" becomes 85 / 10.
std::optional<Decimal> decimal_of(const std::string& text) {
    Decimal d;
    bool digits = false, point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Checked before each digit is added, this holds both parts to about 1e9, so the
            // products in length_in() and rounded() stay far inside 64 bits.
            if (d.numerator > 100000000LL || d.denominator > 100000000LL) return std::nullopt;
            d.numerator = d.numerator * 10 + (c - '0');
            if (point) d.denominator *= 10;
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return d;
}

// Rounds numerator / denominator to the nearest whole unit.
Unit rounded(long long numerator, long long denominator) {
    // Adding half the denominator first rounds halves up; this relies on values that are not
    // negative.
    return static_cast<Unit>((numerator * 2 + denominator) / (denominator * 2));
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<Unit> length_in(const std::string& text, bool millimetres) {
    const auto d = decimal_of(text);
    if (!d) return std::nullopt;
    // An inch is 25.4 mm, kept whole as 254 / 10: 210 mm gives 210 * 108000 / 254 = 89291.3, so
    // 89291 units.
    if (millimetres) return rounded(d->numerator * kUnitsPerInch * 10, d->denominator * 254);
    return rounded(d->numerator * kUnitsPerInch, d->denominator);
}

bool strip_suffix(std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    text.erase(text.size() - suffix.size());
    return true;
}

// The sheet the text names, whatever its size.
std::optional<PaperSettings> any_paper_named(const std::string& name) {
    std::string text = lower(name);
    PaperSettings paper;
    if (text == "letter") return paper;
    if (text == "legal") {
        paper.height = kUnitsPerInch * 14;
        return paper;
    }
    if (text == "a4") text = "210x297mm";
    const bool mm = strip_suffix(text, "mm");
    // A suffix is taken only at the very end: "8.5x11in" parses, "8.5inx11in" does not.
    if (!mm) strip_suffix(text, "in");
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = length_in(text.substr(0, x), mm);
    const auto height = length_in(text.substr(x + 1), mm);
    if (!width || !height) return std::nullopt;
    paper.width = *width;
    paper.height = *height;
    return paper;
}

// A sheet of at least an inch each way and at most 100 inches.
bool sheet_fits(const PaperSettings& paper) {
    const Unit least = kUnitsPerInch, most = kUnitsPerInch * 100;
    return paper.width >= least && paper.height >= least && paper.width <= most &&
           paper.height <= most;
}

}  // namespace

std::optional<PaperSettings> paper_named(const std::string& name) {
    const auto paper = any_paper_named(name);
    if (!paper || !sheet_fits(*paper)) return std::nullopt;
    return paper;
}

std::string paper_problem(const std::string& name) {
    const auto paper = any_paper_named(name);
    if (!paper) return "unknown paper \"" + name + "\" (letter, a4, legal or WxH)";
    if (!sheet_fits(*paper))
        return "paper \"" + name + "\" is out of range: a sheet is 1 to 100 inches each way";
    return "";
}

std::optional<Unit> length_named(const std::string& name) {
    std::string text = lower(name);
    const bool mm = strip_suffix(text, "mm");
    if (!mm) strip_suffix(text, "in");
    const auto length = length_in(text, mm);
    // Unlike a sheet's side, a length may be 0, so only the upper bound is checked.
    if (!length || *length > kUnitsPerInch * 100) return std::nullopt;
    return length;
}

}  // namespace vexalo::render
