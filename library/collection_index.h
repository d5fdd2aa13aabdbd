// The index of a collection: one SQLite file holding, for every library a
// scan found, where it came from (the archives it lies in, with their sizes
// and times), every picture's number, name, size and the hash of its dots,
// and its problems; with a full-text index on the names. A rescan of the
// same paths brings it up to date without reading unchanged archives again.
// The schema is written out in the manual page of the files (man 5).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/collection_scan.h"

struct sqlite3;

// The schema this program writes and reads, in PRAGMA user_version, and the
// mark of its files, in PRAGMA application_id ("VXLO").
constexpr int INDEX_SCHEMA_VERSION = 1;
constexpr int32_t INDEX_APPLICATION_ID = 0x56584C4F;

// A picture found: its library's path and family, its number and its name
// as a person reads it.
struct found_picture {
    std::string library;
    std::string family;
    long number = 0;
    std::string name;
};

// A picture held by more than one library: every copy.
struct duplicate_picture {
    uint64_t hash = 0;
    std::vector<found_picture> copies;
};

// A library as the index holds it: its files and the archives it lies in
// (the outermost first) with the sizes and times they had when scanned, its
// family word ("-" for a names file alone), every picture the catalogue
// prints by number and name, and its problems.
struct indexed_library {
    std::string path;
    std::string family;
    scan_source names, pictures;
    std::vector<scan_source> archives;
    std::vector<std::pair<long, std::string>> pictures_named;
    std::vector<library_problem> problems;
};

class CollectionIndex {
  public:
    // The index at path, created when missing and create is set. Null with
    // *error set when the file is not an index of this program, is damaged,
    // or was written by a newer one: such a file is never written.
    static std::unique_ptr<CollectionIndex> open(const std::string& path, bool create,
                                                 std::string* error);
    ~CollectionIndex();
    CollectionIndex(const CollectionIndex&) = delete;
    CollectionIndex& operator=(const CollectionIndex&) = delete;

    // Scans the paths into the index, in one transaction: what is found is
    // also handed to report (the libraries of archives passed over as
    // unchanged are not). Libraries under the paths that are gone are
    // removed. False with *error set when the index could not be written
    // (it is then as it was).
    bool update(const std::vector<std::string>& paths, ScanSink& report, std::string* error);

    // The pictures whose names hold every word (in any case and order), in
    // the order the scan found them (so that the first few come at once
    // from any number); at most limit.
    std::vector<found_picture> find_words(const std::vector<std::string>& words, size_t limit);
    // The pictures whose names match the shell pattern, in any case, in
    // the same order.
    std::vector<found_picture> find_glob(const std::string& pattern, size_t limit);
    // Every picture with these dots, in the same order.
    std::vector<found_picture> same_dots(uint64_t hash);
    // Hands every library to each, one at a time, in the order the scan
    // found them. False when the index is damaged (error() says how).
    bool libraries(const std::function<void(const indexed_library&)>& each);
    // The pictures that more than one library holds, the most copied first.
    std::vector<duplicate_picture> duplicates();

    // Why the last lookup ended early (a damaged index), or "".
    const std::string& error() const { return error_; }

  private:
    explicit CollectionIndex(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::string error_;
};
