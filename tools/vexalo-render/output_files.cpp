/*
 * Turns the -o pattern into file names and picks the job number that goes into them. OutputFiles
 * looks for %n once, when it is built, and if it finds one it scans the target folder and starts
 * one above the highest number in use. name() expands the pattern afresh on each call, so a
 * pass_number() shows in the next name. No file is created or reserved here.
 */
#include "tools/vexalo-render/output_files.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

bool ends_with_png(const std::string& name) {
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0;
}

// The number in name where the pattern has %n, or 0 when name does not
// fit the pattern.
int number_in(const std::string& name, const std::string& before, const std::string& after) {
    // At least one character must lie between before and after, so the two cannot overlap: with
    // "job" and ".pdf", "job12.pdf" goes on to give 12 and "job.pdf" gives 0.
    if (name.size() <= before.size() + after.size() || name.rfind(before, 0) != 0 ||
        name.compare(name.size() - after.size(), after.size(), after) != 0)
        return 0;
    const std::string digits =
        name.substr(before.size(), name.size() - before.size() - after.size());
    // Nine digits at most keep std::stoi, and the caller's plus one, within an int.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

}  // namespace

OutputKind output_kind(const std::string& pattern) {
    return ends_with_png(pattern) ? OutputKind::png : OutputKind::pdf;
}

std::string with_job_number(const std::string& pattern, int number) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Both characters of a pair are consumed together, so "a%%n" becomes "a%n" and holds no
        // number; a lone % is copied as it is.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'n') {
            out += std::to_string(number);
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

bool has_job_number(const std::string& pattern) {
    return with_job_number(pattern, 1) != with_job_number(pattern, 2);
}

std::string page_file(const std::string& png_name, int page) {
    char number[16];
    std::snprintf(number, sizeof number, "-%03d", page);
    const std::size_t dot = ends_with_png(png_name) ? png_name.size() - 4 : png_name.size();
    return png_name.substr(0, dot) + number + png_name.substr(dot);
}

OutputFiles::OutputFiles(std::string pattern, OutputKind kind)
    : pattern_(std::move(pattern)), kind_(kind), numbered_(has_job_number(pattern_)) {
    if (numbered_) number_ = first_free_number();
}

std::string OutputFiles::name(int page) const {
    const std::string file = with_job_number(pattern_, number_);
    return kind_ == OutputKind::png ? page_file(file, page) : file;
}

// One past the highest number that the files of the folder already carry.
int OutputFiles::first_free_number() const {
    // A name with an unlikely number shows where the number goes.
    const std::string marked = with_job_number(pattern_, 999999999);
    // For PNG the probe is page 1, so a job is recognised by its "-001.png" file.
    const std::filesystem::path probe(kind_ == OutputKind::png ? page_file(marked, 1) : marked);
    const std::string file = probe.filename().string();
    const std::size_t at = file.find("999999999");
    // The marker is missing here when %n stands in the folder part; numbering then starts at 1.
    if (at == std::string::npos) return 1;
    const std::string before = file.substr(0, at), after = file.substr(at + 9);
    const std::filesystem::path folder = probe.has_parent_path() ? probe.parent_path() : ".";
    int highest = 0;
    std::error_code ec;
    // A folder that cannot be opened gives an empty range, and so number 1.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        highest = std::max(highest, number_in(entry.path().filename().string(), before, after));
    return highest + 1;
}
