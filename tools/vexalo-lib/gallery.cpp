// gallery: a static web site over a collection (see gallery_site.h). A
// second run over the same collection writes again only the folders of
// libraries whose files changed; gallery.state, written last, keeps what
// each folder was made from.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "library/collection_index.h"
#include "library/collection_scan.h"
#include "platform/safe_replace.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/gallery_library.h"
#include "tools/vexalo-lib/gallery_paths.h"
#include "tools/vexalo-lib/gallery_site.h"

namespace {

namespace fs = std::filesystem;

// The first line of gallery.state: a site of another make is built afresh.
const char* const STATE_MARK = "vexalo-gallery 5";

struct found_library {
    gallery_library shown;
    const library_family* family = nullptr;
    std::string signature;  // the family, and each file's path, size and time
};

// Paths as the site shows them: gallery.state is published with the site.
std::string signature_of(const scanned_library& found, const ShownPaths& paths) {
    std::string text = scanned_family_word(found);
    const auto add = [&text, &paths](const scan_source& s) {
        text += "|" + paths.shown(s.path) + "|" + std::to_string(s.size) + "|" +
                std::to_string(s.mtime);
    };
    add(found.names);
    add(found.pictures);
    for (const scan_source& archive : found.archives) add(archive);
    return text;
}

class GallerySink : public ScanSink {
  public:
    explicit GallerySink(const ShownPaths& paths) : paths_(paths) {}
    void library(const scanned_library& found) override {
        add(found, static_cast<long>(found.survey.printed()));
    }
    // A library found, with the pictures its catalogue prints.
    void add(const scanned_library& found, long pictures) {
        found_library one;
        gallery_library& shown = one.shown;
        shown.scanned = found.path;
        shown.shown = paths_.shown(found.path);
        shown.family = scanned_family_word(found);
        shown.pictures = pictures;
        if (found.archives.empty()) {
            shown.place = shown_folder(shown.shown);
            shown.place_kind = "folder";
        } else {
            shown.place = paths_.shown(found.archives.back().path);
            shown.place_kind = archive_kind(found.archives.back().path);
        }
        for (const library_problem& problem : found.problems)
            shown.problems.push_back(paths_.shown(problem.file) + ":" +
                                     std::to_string(problem.offset) + ": " + problem.text);
        if (!found.family) shown.problems.push_back("its pictures file is missing");
        one.family = found.family;
        one.signature = signature_of(found, paths_);
        libraries.push_back(std::move(one));
    }
    void trouble(const scan_trouble& trouble) override {
        unread.push_back(paths_.shown(trouble.path) + ": " + trouble.text);
    }
    std::vector<found_library> libraries;
    std::vector<std::string> unread;

  private:
    const ShownPaths& paths_;
};

// Whether the path is one of the roots or lies under one; every path with
// no roots.
bool under_roots(const std::string& path, const std::vector<std::string>& roots) {
    if (roots.empty()) return true;
    for (std::string root : roots) {
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        if (path == root || root == "/" ||
            (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
             path[root.size()] == '/'))
            return true;
    }
    return false;
}

// Where a library lies from the outside: the outermost archive, or itself.
std::string outermost(const indexed_library& library) {
    return library.archives.empty() ? library.path : library.archives.front().path;
}

// What a scan into the index could not read; its libraries are read back
// from the index.
class TroubleSink : public ScanSink {
  public:
    void library(const scanned_library&) override {}
    void trouble(const scan_trouble& trouble) override { troubles.push_back(trouble); }
    std::vector<scan_trouble> troubles;
};

// The index, brought up to date by scanning the PATHs into it when there
// are any; null, said, when it is refused or cannot be written.
std::unique_ptr<CollectionIndex> open_index(const LibOptions& options, TroubleSink* scanned) {
    std::string error;
    std::unique_ptr<CollectionIndex> index =
        CollectionIndex::open(options.index, !options.operands.empty(), &error);
    if (index && !options.operands.empty() && !index->update(options.operands, *scanned, &error))
        index.reset();
    if (!index) say(error.empty() ? options.index + ": cannot be written" : error);
    return index;
}

// The paths the site shows paths from: the PATHs, or without them the
// folder every library of the index lies in.
bool index_roots(CollectionIndex& index, const LibOptions& options,
                 std::vector<std::string>* roots) {
    *roots = options.operands;
    if (!roots->empty()) return true;
    std::vector<std::string> places;
    if (!index.libraries(
            [&places](const indexed_library& library) { places.push_back(outermost(library)); }))
        return false;
    if (!places.empty()) roots->push_back(common_folder(places));
    return true;
}

// Every library of the index under the PATHs (all without them), as a scan
// of them would have found it.
bool list_index(CollectionIndex& index, const LibOptions& options, GallerySink& sink) {
    return index.libraries([&](const indexed_library& held) {
        if (!under_roots(held.path, options.operands)) return;
        scanned_library found;
        found.path = held.path;
        found.family = family_named(held.family);
        found.names = held.names;
        found.pictures = held.pictures;
        found.archives = held.archives;
        found.problems = held.problems;
        sink.add(found, static_cast<long>(held.pictures_named.size()));
    });
}

// The libraries by path, so that those of one place follow each other, each
// with a folder name of its own.
void order_and_name(std::vector<found_library>* libraries) {
    std::stable_sort(libraries->begin(), libraries->end(),
                     [](const found_library& a, const found_library& b) {
                         return a.shown.place != b.shown.place ? a.shown.place < b.shown.place
                                                               : a.shown.shown < b.shown.shown;
                     });
    std::set<std::string> taken;
    for (found_library& library : *libraries) {
        if (!library.family) continue;
        // A library of two families (FIGURES.POG and FIGURES.PNG) is told apart by its family.
        std::string slug = slug_of(library.shown.shown);
        if (taken.count(slug)) slug = slug_of(library.shown.shown + "-" + library.shown.family);
        const std::string base = slug;
        for (int n = 2; !taken.insert(slug).second; ++n) slug = base + "-" + std::to_string(n);
        library.shown.slug = slug;
    }
}

// What each folder of the site was made from, by folder name; empty for a
// new folder. False when the folder holds files but is no gallery, which is
// never written into.
bool read_state(const std::string& folder, std::map<std::string, std::string>* state) {
    std::ifstream in(folder + "/gallery.state");
    std::string line;
    if (!in) {
        std::error_code ec;
        return !fs::exists(folder, ec) || fs::is_empty(folder, ec);
    }
    if (!std::getline(in, line) || line != STATE_MARK) return true;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) (*state)[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return true;
}

std::string state_text(const std::vector<found_library>& libraries) {
    std::string text = std::string(STATE_MARK) + "\n";
    for (const found_library& library : libraries)
        if (!library.shown.slug.empty())
            text += library.shown.slug + "\t" + library.signature + "\n";
    return text;
}

struct build_counts {
    size_t written = 0, kept = 0;
};

// Each library's folder, written again only when its files changed.
bool build_libraries(const std::string& output, const std::map<std::string, std::string>& state,
                     const kept_parts& kept, std::vector<found_library>* libraries,
                     std::vector<std::string>* parts, build_counts* counts) {
    for (found_library& library : *libraries) {
        gallery_library& shown = library.shown;
        if (shown.slug.empty()) continue;
        const std::string folder = output + "/lib/" + shown.slug;
        std::string part, error;
        const auto old = state.find(shown.slug);
        if (old != state.end() && old->second == library.signature &&
            keep_library_folder(folder, kept, &shown, &part)) {
            ++counts->kept;
        } else {
            const FolderWritten done =
                write_library_folder(*library.family, folder, &shown, &part, &error);
            if (done == FolderWritten::failed) {
                say(error);
                return false;
            }
            if (done == FolderWritten::unreadable) {
                say(shown.shown + ": " + shown.problems.back() + "; no page made");
                shown.slug.clear();
                continue;
            }
            ++counts->written;
        }
        parts->push_back(std::move(part));
    }
    return true;
}

// The folders of libraries no longer in the collection.
void remove_gone(const std::string& output, const std::map<std::string, std::string>& state,
                 const std::vector<found_library>& libraries) {
    std::set<std::string> present;
    for (const found_library& library : libraries) present.insert(library.shown.slug);
    for (const auto& [slug, signature] : state) {
        if (present.count(slug) || slug.find('/') != std::string::npos || slug.empty() ||
            slug[0] == '.')
            continue;
        std::error_code ec;
        fs::remove_all(output + "/lib/" + slug, ec);
    }
}

bool write_site_files(const std::string& output, const std::vector<found_library>& libraries,
                      const std::vector<std::string>& unread,
                      const std::vector<std::string>& parts) {
    std::vector<gallery_library> listed;
    for (const found_library& library : libraries) listed.push_back(library.shown);
    const std::pair<const char*, std::string> files[] = {
        {"gallery.css", GALLERY_CSS},
        {"gallery.js", GALLERY_JS},
        {"search.js", search_script(parts)},
        {"index.html", collection_page(listed, unread)}};
    for (const auto& [name, text] : files) {
        if (write_text_file(output + "/" + name, text)) continue;
        say(output + "/" + name + ": cannot be written: " + std::strerror(errno));
        return false;
    }
    return true;
}

int damaged(const LibOptions& options, const CollectionIndex& index) {
    say(options.index + ": damaged: " + index.error());
    return EXIT_NO_LIBRARY;
}

}  // namespace

int run_gallery(const LibOptions& options) {
    const std::string& output = options.output;
    TroubleSink scanned;
    std::unique_ptr<CollectionIndex> index;
    if (!options.index.empty() && !(index = open_index(options, &scanned)))
        return EXIT_OUTPUT_FAILED;
    std::map<std::string, std::string> state;
    if (!read_state(output, &state)) {
        say(output + ": holds files but no gallery; give a new or empty folder");
        return EXIT_OUTPUT_FAILED;
    }
    std::error_code ec;
    fs::create_directories(output + "/lib", ec);
    if (ec) {
        say(output + ": cannot make the folder: " + ec.message());
        return EXIT_OUTPUT_FAILED;
    }
    std::vector<std::string> roots = options.operands;
    if (index && !index_roots(*index, options, &roots)) return damaged(options, *index);
    const ShownPaths paths(roots);
    GallerySink found(paths);
    if (!index)
        scan_collection(options.operands, ScanOptions{}, found);
    else if (!list_index(*index, options, found))
        return damaged(options, *index);
    for (const scan_trouble& trouble : scanned.troubles) found.trouble(trouble);
    order_and_name(&found.libraries);
    std::set<std::string> slugs;
    for (const auto& [slug, signature] : state) slugs.insert(slug);
    const kept_parts kept = read_kept_parts(output, slugs);
    std::vector<std::string> parts;
    build_counts counts;
    if (!build_libraries(output, state, kept, &found.libraries, &parts, &counts))
        return EXIT_OUTPUT_FAILED;
    remove_gone(output, state, found.libraries);
    if (!write_site_files(output, found.libraries, found.unread, parts) || !sync_folder(output) ||
        !write_text_file(output + "/gallery.state", state_text(found.libraries)) ||
        !sync_folder(output)) {
        if (errno) say(output + ": cannot be written: " + std::strerror(errno));
        return EXIT_OUTPUT_FAILED;
    }
    long pictures = 0;
    for (const found_library& library : found.libraries) pictures += library.shown.pictures;
    const std::string summary =
        plural(static_cast<long>(found.libraries.size()), "library", "libraries") + ", " +
        plural(pictures, "picture", "pictures");
    std::printf("%s: %zu written, %zu unchanged\n", summary.c_str(), counts.written, counts.kept);
    for (const std::string& line : found.unread) say(line + "; passed over");
    return found.unread.empty() ? EXIT_DONE : EXIT_PROBLEMS;
}
