/*
 * Prints pictures as text or JSON, and finds those that several libraries share. A scan gives each
 * library to the tally, which files its pictures under the hash of their dots; the duplicates are
 * then picked from the groups and sorted for printing. Names play no part in the grouping, so
 * copies may be named differently.
 */
#include "tools/vexalo-lib/found_pictures.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "library/picture_hash.h"
#include "library/picture_names.h"
#include "tools/vexalo-lib/path_text.h"

namespace {

// The family goes in unescaped, so it must hold no quote or backslash; path and name are escaped.
std::string json_picture(const found_picture& p) {
    return "{\"library\":" + json_string(p.library) + ",\"family\":\"" + p.family +
           "\",\"number\":" + std::to_string(p.number) + ",\"name\":" + json_string(p.name) + "}";
}

}  // namespace

void print_found(const LibOptions& options, const std::vector<found_picture>& found) {
    for (const found_picture& p : found) {
        if (options.json)
            std::printf("%s\n", json_picture(p).c_str());
        else
            std::printf("%5ld  %-16s  %-12s %s\n", p.number, p.name.c_str(), p.family.c_str(),
                        printable_path(p.library).c_str());
    }
}

void print_duplicates(const LibOptions& options, const std::vector<duplicate_picture>& found) {
    for (const duplicate_picture& d : found) {
        if (options.json) {
            std::string copies;
            for (const found_picture& p : d.copies)
                copies += (copies.empty() ? "" : ",") + json_picture(p);
            // The first copy's name stands for the group, which must not be empty; duplicates()
            // gives two copies at least.
            std::printf("{\"name\":%s,\"copies\":[%s]}\n", json_string(d.copies[0].name).c_str(),
                        copies.c_str());
            continue;
        }
        std::printf("%s: %zu copies\n", d.copies[0].name.c_str(), d.copies.size());
        for (const found_picture& p : d.copies)
            std::printf("    %5ld  %-12s %s\n", p.number, p.family.c_str(),
                        printable_path(p.library).c_str());
    }
    // JSON output gets no closing count, so that every line stays an object.
    if (!options.json)
        std::printf("%zu picture%s in more than one library\n", found.size(),
                    found.size() == 1 ? "" : "s");
}

void DuplicateTally::add(const std::string& library, const std::string& family,
                         const library_survey& survey) {
    // Names and pictures run in step: entry 0 of both is picture 1.
    for (size_t i = 0; i < survey.printed(); ++i)
        copies_[picture_hash(survey.pictures[i])].push_back(
            {library, family, static_cast<long>(i + 1), shown_name(survey.names[i].record, true)});
}

std::vector<duplicate_picture> DuplicateTally::duplicates() const {
    std::vector<duplicate_picture> found;
    for (const auto& [hash, copies] : copies_) {
        // A library is its path and family together, so one path with two families counts twice. A
        // picture repeated within a single library is no duplicate, but with two in one and one in
        // another all three copies are listed.
        std::set<std::pair<std::string, std::string>> libraries;
        for (const found_picture& p : copies) libraries.insert({p.library, p.family});
        if (libraries.size() > 1) found.push_back({hash, copies});
    }
    // Most copies first; groups of equal size stay in the map's order, by hash.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.copies.size() > b.copies.size();
    });
    return found;
}
