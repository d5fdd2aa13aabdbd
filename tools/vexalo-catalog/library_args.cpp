/*
 * Turns the LIBRARY words of the command line into the list of catalogues to print. A word that
 * names one library becomes an item as it stands, and a folder or archive is scanned through a
 * sink that collects the libraries found in it. Items and errors keep the order of the arguments,
 * and a bad argument does not stop the ones after it.
 */
#include "tools/vexalo-catalog/library_args.h"

#include <sys/stat.h>

#include <algorithm>

#include "library/archive_path.h"
#include "library/collection_scan.h"
#include "library/family_guess.h"
#include "print/library_open.h"

namespace {

// The scanner finds a library as the family whose files it is.
bool family_fits(const library_family& wanted, const library_family& found) {
    // Compares addresses, so both sides must refer to the one shared object of a family; an equal
    // copy would not match.
    return &wanted.stored_as() == &found;
}

class Gathered : public ScanSink {
  public:
    Gathered(const library_family* family, ExpandedLibraries* out) : family_(family), out_(out) {}
    void library(const scanned_library& found) override {
        if (!found.family || (family_ && !family_fits(*family_, *found.family))) return;
        // The family asked for is kept, not the one found: the two may be different objects when
        // stored_as() names another family.
        items.push_back({family_ ? family_ : found.family, found.path});
    }
    void trouble(const scan_trouble& trouble) override {
        out_->errors.push_back(trouble.path + ": " + trouble.text);
    }
    std::vector<CatalogueItem> items;

  private:
    const library_family* family_;
    ExpandedLibraries* out_;
};

// A folder, a file (an archive) or a host path into an archive.
bool is_collection(const std::string& arg) {
    struct stat st;
    // Once stat succeeds the answer is final: a device or a socket is no collection, and its name
    // is not tried as an archive path.
    if (stat(arg.c_str(), &st) == 0) return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode);
    if (!is_host_path(arg)) return false;
    std::string host;
    std::vector<std::string> inside;
    return split_archive_path(arg, &host, &inside);
}

void expand_collection(const std::string& arg, const library_family* family,
                       ExpandedLibraries* out) {
    Gathered gathered(family, out);
    ScanOptions options;
    options.reading = ScanReading::files;
    scan_collection({arg}, options, gathered);
    if (gathered.items.empty()) {
        out->errors.push_back(arg + ": no library" +
                              (family ? std::string(" of the family ") + family->word : "") +
                              " in it");
        return;
    }
    // Only this argument's libraries are sorted, by the bytes of their paths, so "Z" comes before
    // "a". Earlier arguments keep their place.
    std::stable_sort(
        gathered.items.begin(), gathered.items.end(),
        [](const CatalogueItem& a, const CatalogueItem& b) { return a.library < b.library; });
    out->items.insert(out->items.end(), gathered.items.begin(), gathered.items.end());
}

}  // namespace

ExpandedLibraries expand_libraries(const std::vector<std::string>& arguments,
                                   const library_family* family) {
    ExpandedLibraries out;
    for (const std::string& arg : arguments) {
        const std::vector<const library_family*> families =
            family ? std::vector<const library_family*>{} : families_of_library(arg);
        // With a family given, only a collection without that family's file pair under its name
        // goes on to be scanned; families is then empty.
        if (family && (both_files_exist(*family, arg) || !is_collection(arg))) {
            out.items.push_back({family, arg});  // one that is missing says so when opened
        } else if (families.size() == 1) {
            out.items.push_back({families[0], arg});
        } else if (families.size() > 1) {
            std::string words;
            for (const library_family* f : families)
                words += std::string(words.empty() ? "" : " or ") + "--family " + f->word;
            out.errors.push_back("\"" + arg + "\" is a library of more than one family; give " +
                                 words);
            // The caller stops on this flag before it prints anything, even the good items.
            out.ambiguous = true;
        } else if (is_collection(arg)) {
            expand_collection(arg, family, &out);
        } else {
            out.errors.push_back("no library \"" + arg +
                                 "\" of any family (no names file with its pictures file); "
                                 "give --family");
        }
    }
    return out;
}
