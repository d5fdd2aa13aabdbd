// What a site written before holds of the libraries a new run keeps: each
// one's line of search.js and its strip on the collection page, taken back
// as they are, so that a library left unchanged is never read again and no
// part of a page is stored twice.
#pragma once

#include <map>
#include <set>
#include <string>

struct kept_parts {
    std::map<std::string, std::string> searched, strips;  // by folder name under lib/
};

// The parts of the libraries of these folder names, from the site in
// folder; those it lacks (or holds in a line too long to be the gallery's)
// are missing, and their libraries are written again.
kept_parts read_kept_parts(const std::string& folder, const std::set<std::string>& slugs);
