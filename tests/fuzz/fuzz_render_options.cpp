// vexalo-render's command line over arbitrary words: options are taken or
// refused with a reason, a paper taken lies within 1 to 100 inches either
// way and its margins are not negative, and the output name's %n and %% patterns
// give one file name per job number and per PNG page.
//
// Input: the words of a command line, each ended by a NUL byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/paper.h"
#include "render/units.h"
#include "tools/vexalo-render/options.h"
#include "tools/vexalo-render/output_files.h"

namespace {

using namespace vexalo::render;

bool ends_with_png(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".png";
}

void check_paper(const PaperSettings& paper) {
    if (paper.width < kUnitsPerInch || paper.height < kUnitsPerInch ||
        paper.width > 100 * kUnitsPerInch || paper.height > 100 * kUnitsPerInch ||
        paper.left_margin < 0 || paper.top_margin < 0)
        std::abort();
}

void check_names(const std::string& pattern) {
    const std::string first = with_job_number(pattern, 1), second = with_job_number(pattern, 2);
    if (has_job_number(pattern) != (first != second)) std::abort();
    if (first.size() > pattern.size()) std::abort();  // "%n" and "%%" only get shorter here
    if (output_kind(pattern) == OutputKind::png) {
        const std::string page = page_file(first, 7);
        if (!ends_with_png(page) || page.find("-007") == std::string::npos) std::abort();
        if (page_file(first, 8) == page) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < size && words.size() < 16; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    RenderToolOptions options;
    std::string error;
    if (!parse_options(words, &options, &error)) {
        if (error.empty()) std::abort();  // a refusal says why
    } else {
        check_paper(options.paper);
        if (options.dpi < 10 || options.dpi > 2400) std::abort();
        check_names(options.output);
    }
    for (const std::string& w : words) {
        const std::optional<PaperSettings> paper = paper_named(w);
        if (paper) check_paper(*paper);
        if (paper.has_value() == !paper_problem(w).empty()) std::abort();
        check_names(w);
    }
    return 0;
}
