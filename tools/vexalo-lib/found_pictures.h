// Pictures found in a collection, as find and scan --duplicates print them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "library/collection_index.h"
#include "tools/vexalo-lib/options.h"

// A line each: number, name and library (or a JSON object a line).
void print_found(const LibOptions& options, const std::vector<found_picture>& found);

// Each picture more than one library holds: a line with its name and how
// many copies, then its copies indented (or a JSON object a picture); then
// how many there are.
void print_duplicates(const LibOptions& options, const std::vector<duplicate_picture>& found);

// The duplicates among the pictures of a scan, gathered in memory.
class DuplicateTally {
  public:
    void add(const std::string& library, const std::string& family, const library_survey& survey);
    std::vector<duplicate_picture> duplicates() const;

  private:
    std::map<uint64_t, std::vector<found_picture>> copies_;
};
