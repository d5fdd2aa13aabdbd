// find: pictures by their names, or by their dots, in an index or in the
// folders and archives given.
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "library/archive_path.h"
#include "library/collection_index.h"
#include "library/collection_scan.h"
#include "library/picture_hash.h"
#include "library/picture_names.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/found_pictures.h"

namespace {

// The name's words as the index cuts them: runs of letters and digits.
std::vector<std::string> words_of(const std::string& name) {
    // One empty word is there from the start, so that back() has a word to add to. "Red-balloon 2"
    // gives "Red", "balloon" and "2".
    std::vector<std::string> words(1);
    for (const char c : name) {
        // Bytes from 0x80 up count as letters, which keeps a UTF-8 character in one piece. The
        // cast matters: isalnum is undefined for a negative char.
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    // A separator at the end, or an empty name, leaves an empty word behind; an empty name so
    // gives no words at all.
    if (words.back().empty()) words.pop_back();
    return words;
}

// What is looked for. The hash goes before the glob and the glob before the words, the same order
// from_index chooses in.
struct Query {
    std::vector<std::string> words;
    std::string glob;
    uint64_t hash = 0;  // --same: the dots looked for
    bool matches(const std::string& name, const library_picture& picture) const {
        if (hash) return picture_hash(picture) == hash;
        // The pattern has to fit the whole name, in either case: "ball*" finds "Balloon" but not
        // "Red balloon".
        if (!glob.empty()) return fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
        const std::vector<std::string> in = words_of(name);
        // Each word must equal a whole word of the name, wherever it stands: "balloon red" finds
        // "Red Balloon", "ball" does not.
        for (const std::string& w : words) {
            bool found = false;
            for (const std::string& i : in) found = found || strcasecmp(w.c_str(), i.c_str()) == 0;
            if (!found) return false;
        }
        return true;
    }
};

// Gathers the matches while scan_collection hands it one library after another. It keeps only a
// reference to the query, which must outlive it.
class Finder : public ScanSink {
  public:
    Finder(const Query& query, size_t limit) : query_(query), limit_(limit) {}
    void library(const scanned_library& found) override {
        // A limit of 0 is none. The count runs over all libraries together, so once it is reached
        // the later ones add nothing; the cut is made in the order of the scan, before run_find
        // sorts.
        for (size_t i = 0; i < found.survey.printed() && (!limit_ || pictures.size() < limit_);
             ++i) {
            const std::string name = shown_name(found.survey.names[i].record, true);
            if (query_.matches(name, found.survey.pictures[i]))
                pictures.push_back(
                    {found.path, scanned_family_word(found), static_cast<long>(i + 1), name});
        }
    }
    // Trouble is only said: it does not change the exit status, which run_find takes from what was
    // found.
    void trouble(const scan_trouble& trouble) override {
        say(shown_text(trouble.path + ": " + trouble.text) + "; passed over");
    }
    std::vector<found_picture> pictures;

  private:
    const Query& query_;
    size_t limit_;
};

// An operand that is a place to look rather than a word.
bool is_path(const std::string& arg) {
    struct stat st;
    // A slash makes a path even of what does not exist. A bare word is a path too when the current
    // folder holds something of that name.
    return arg.find('/') != std::string::npos || stat(arg.c_str(), &st) == 0;
}

// --same: the hash of picture N of the library, and the library's path.
int picture_looked_for(const LibOptions& options, Query* query, std::string* library) {
    // Needs two operands at least, the library and the picture's number.
    OpenLibrary lib;
    if (const int status = open_one_library(options, options.operands[0], &lib)) return status;
    const library_survey survey =
        survey_library(*lib.family, lib.files.names, lib.files.pictures, true);
    char* end = nullptr;
    const long n = std::strtol(options.operands[1].c_str(), &end, 10);
    // "12x" stops at the x and an empty text gives 0, so both are refused. The test for n < 1
    // comes before the cast, which would turn a negative number into a huge one.
    if (*end || n < 1 || static_cast<size_t>(n) > survey.printed()) {
        say("no picture " + options.operands[1] + " in " + options.operands[0] + " (it has " +
            std::to_string(survey.printed()) + ")");
        return EXIT_USAGE;
    }
    // Numbers count from 1: picture 40 is pictures[39].
    query->hash = picture_hash(survey.pictures[static_cast<size_t>(n) - 1]);
    *library = lib.opened.header_path;
    return EXIT_DONE;
}

std::vector<found_picture> from_index(const LibOptions& options, const Query& query,
                                      std::string* error) {
    const std::unique_ptr<CollectionIndex> index =
        CollectionIndex::open(options.index, false, error);
    if (!index) return {};
    // The index is given a very large number where the option's 0 means no limit. Looking by dots
    // takes no limit at all.
    const size_t limit = options.limit ? static_cast<size_t>(options.limit) : SIZE_MAX / 2;
    const std::vector<found_picture> found = query.hash ? index->same_dots(query.hash)
                                             : !query.glob.empty()
                                                 ? index->find_glob(query.glob, limit)
                                                 : index->find_words(query.words, limit);
    // A query that fails has only its list to return, so the index is asked for its error
    // afterwards. The caller drops the list when an error is set.
    if (!index->error().empty()) *error = options.index + ": damaged: " + index->error();
    return found;
}

}  // namespace

int run_find(const LibOptions& options) {
    Query query;
    query.glob = options.glob;
    std::string library;
    std::vector<std::string> paths;
    size_t first = 0;
    // The first two operands name the picture, so the places to look in start at the third. The
    // library's path is kept to leave out its own pictures at the end.
    if (options.same) {
        if (const int status = picture_looked_for(options, &query, &library)) return status;
        first = 2;
    }
    for (size_t i = first; i < options.operands.size(); ++i) {
        const std::string& arg = options.operands[i];
        // With --same or a glob there are no words to give, so every operand is a place, even one
        // that does not exist.
        if (is_path(arg) || options.same || !options.glob.empty())
            paths.push_back(arg);
        else
            query.words.push_back(arg);
    }
    if (!options.same && options.glob.empty() && query.words.empty()) {
        say("no word given to look for");
        return EXIT_USAGE;
    }
    std::vector<found_picture> found;
    if (!options.index.empty()) {
        std::string error;
        found = from_index(options, query, &error);
        if (!error.empty()) {
            say(error);
            return EXIT_NO_LIBRARY;
        }
    } else if (paths.empty()) {
        say("give --index FILE, or the folders and archives to look in");
        return EXIT_USAGE;
    } else {
        // With --same the limit is lifted, as the library's own pictures are dropped only after
        // the scan and would use it up.
        Finder finder(query, options.same ? 0 : static_cast<size_t>(options.limit));
        ScanOptions reading;
        // The dots are read only when hashes are compared; names need just the records.
        reading.reading = options.same ? ScanReading::dots : ScanReading::records;
        scan_collection(paths, reading, finder);
        found = std::move(finder.pictures);
        // In the index's order: an archive gives its members in its own.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            // Numbers are compared as numbers, so picture 9 comes before picture 10.
            return std::tie(a.library, a.family, a.number) <
                   std::tie(b.library, b.family, b.number);
        });
    }
    // The picture looked for is not one of its own copies.
    if (options.same)
        found.erase(
            std::remove_if(found.begin(), found.end(),
                           [&library](const found_picture& p) { return p.library == library; }),
            found.end());
    print_found(options, found);
    // Output is buffered, so a full disk may show only here.
    if (std::fflush(stdout) != 0) return EXIT_OUTPUT_FAILED;
    return found.empty() ? EXIT_PROBLEMS : EXIT_DONE;
}
