/*
 * Turns each path into a stream of libraries and troubles handed to a sink. Folders and archives
 * are walked by different loops that fill the same kind of table, its groups keyed by folder and
 * base name, and a group gives a library once its names file and a pictures file of a matching
 * family are there. On disk the pairing waits for the end of the folder; in an archive it happens
 * as the members pass, since the pass goes forward once. An archive inside an archive brings the
 * scan back into the same loop, with the archives around it kept in a chain.
 */
#include "library/collection_scan.h"

#include <archive.h>
#include <archive_entry.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "library/archive_path.h"
#include "library/member_bytes.h"

namespace {

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Members held for their partner in memory, all together, at most; more
// wait in temporary files.
constexpr size_t HELD_MEMORY_BOUND = 16 * 1024 * 1024;

// The part a file with that name plays in a library: the family whose
// pictures file it is, or (names) the families whose names file it is.
struct file_role {
    bool names = false;
    // Set exactly when names is false: role_of gives one or the other, and no role at all for
    // other files.
    const library_family* pictures_of = nullptr;
};

std::optional<file_role> role_of(const std::string& name) {
    if (const library_family* family = family_of_pictures_file(name))
        return file_role{false, family};
    if (is_names_file(name)) return file_role{true, nullptr};
    return std::nullopt;
}

// A file whose name says it is an archive or a disc image: when it cannot
// be read as one, that is said.
bool looks_like_archive(const std::string& name) {
    // The last extension decides, so ART.TAR.GZ is caught by .GZ. The answer steers messages
    // alone: a file with none of these extensions is still tried as an archive, and passed over
    // quietly if it is none.
    for (const char* ext : {".ZIP", ".LZH", ".LHA", ".7Z", ".CAB", ".ISO", ".TAR", ".TGZ", ".GZ",
                            ".BZ2", ".XZ", ".RAR", ".ARJ"})
        if (has_extension(name, ext)) return true;
    return false;
}

std::string upper(std::string text) {
    // Only a to z change, whatever the locale, so other bytes, such as UTF-8 sequences, keep their
    // value in a group's key.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A library file found: on disk (bytes empty) or taken out of an archive.
struct held_file {
    scan_source source;
    bool on_disk = false;
    MemberBytes bytes;
    FilePtr open() const {
        return FilePtr(on_disk ? std::fopen(source.path.c_str(), "rbe") : bytes.open_stream());
    }
};

// The files of one folder that share a base name.
struct file_group {
    std::string library;  // folder and base name, as found
    std::optional<held_file> names;
    std::string names_ext;
    std::map<const library_family*, held_file> pictures;
    // Stays set after the pictures file is erased, so that finish_groups can tell a names file
    // that served from one that never found a partner.
    bool paired = false;
    bool damaged = false;  // a file of it could not be read, which was said
};

class Scanner {
  public:
    Scanner(const ScanOptions& options, ScanSink& sink) : options_(options), sink_(sink) {}

    void scan(const std::string& path) {
        struct stat st;
        // stat follows links, so a link named by the caller is scanned as what it points to,
        // unlike a link to a folder met in walk_folder.
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return walk_folder(path);
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return scan_host_file(path, st);
        std::string host;
        std::vector<std::string> inside;
        // Neither a folder nor a file on disk, so a leading part may be an archive with the rest
        // leading into it. The stat here refills st for that host file, which the next call
        // records.
        if (!split_archive_path(path, &host, &inside) || stat(host.c_str(), &st) != 0)
            return sink_.trouble({path, "no such file or folder"});
        scan_host_archive(host, st, inside, true);
    }

  private:
    static scan_source host_source(const std::string& path, const struct stat& st) {
        return {path, static_cast<uint64_t>(st.st_size), static_cast<int64_t>(st.st_mtime)};
    }

    void walk_folder(const std::string& dir) {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<std::string> entries;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(it->path().filename().string());
        if (ec) return sink_.trouble({dir, ec.message()});
        // Directory order is arbitrary. Sorting makes the results repeatable and decides which of
        // two names files with one base name is kept.
        std::sort(entries.begin(), entries.end());
        std::map<std::string, file_group> groups;
        for (const std::string& name : entries) {
            const std::string path = dir + (dir.back() == '/' ? "" : "/") + name;
            struct stat st;
            // A link to a folder is not followed (it may lead back up); a
            // link to a file is read as the file.
            if (lstat(path.c_str(), &st) != 0) continue;
            if (S_ISLNK(st.st_mode) && (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)))
                continue;
            if (S_ISDIR(st.st_mode)) {
                walk_folder(path);
            } else if (S_ISREG(st.st_mode)) {
                held_file file;
                file.source = host_source(path, st);
                file.on_disk = true;
                // A library file is set aside until the folder is read through; anything else is
                // tried as an archive at once. So the libraries of archives and subfolders reach
                // the sink before the folder's own.
                if (!add_library_file(groups, path, std::move(file), false))
                    scan_host_archive(path, st, {}, looks_like_archive(name));
            }
        }
        finish_groups(groups);
    }

    void scan_host_file(const std::string& path, const struct stat& st) {
        if (!role_of(path)) return scan_host_archive(path, st, {}, true);
        // A library named by one of its files: its group in its folder.
        std::map<std::string, file_group> groups;
        const size_t slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        // With no slash, npos + 1 wraps to 0 and the whole path is the name. For art/cats.ext,
        // slash is 3, dir is art/ and base is CATS, so a file Cats.other beside it passes the test
        // below.
        const std::string base = upper(library_base(path.substr(slash + 1)));
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (upper(library_base(name)) != base) continue;
            const std::string file = slash == std::string::npos ? name : dir + name;
            struct stat fst;
            if (stat(file.c_str(), &fst) != 0 || !S_ISREG(fst.st_mode)) continue;
            held_file held;
            held.source = host_source(file, fst);
            held.on_disk = true;
            add_library_file(groups, file, std::move(held), false);
        }
        finish_groups(groups);
    }

    static std::string library_base(const std::string& name) {
        const size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }

    // Files in a group; false for a file that is no library's.
    bool add_library_file(std::map<std::string, file_group>& groups, const std::string& path,
                          held_file file, bool pair_now) {
        const std::optional<file_role> role = role_of(path);
        if (!role) return false;
        const std::string library = library_base(path);
        // The key holds the folder too, so equal names in two folders stay apart, while art/CATS
        // and art/cats meet under ART/CATS.
        file_group& group = groups[upper(library)];
        if (group.library.empty()) group.library = library;
        if (role->names) {
            if (group.names) return true;  // the first in name order
            group.names_ext = path.substr(library.size());
            group.names = std::move(file);
        } else {
            group.pictures.emplace(role->pictures_of, std::move(file));
        }
        if (pair_now) pair_group(group);
        return true;
    }

    // The libraries a group makes now: its names with each pictures file of
    // a family they belong to, each read and handed on once.
    void pair_group(file_group& group) {
        if (!group.names) return;
        // One names extension can serve several families, so the loop goes on after a match. Each
        // pictures file read is erased, which keeps a second call from handing its library on
        // again; the names file stays for pictures files still to come.
        for (auto it = group.pictures.begin(); it != group.pictures.end();) {
            if (!same_ext(group.names_ext, it->first->names_ext)) {
                ++it;
                continue;
            }
            read_library(group, *it->first, it->second);
            group.paired = true;
            it = group.pictures.erase(it);
        }
    }

    static bool same_ext(const std::string& a, const char* b) {
        return strcasecmp(a.c_str(), b) == 0;
    }

    void finish_groups(std::map<std::string, file_group>& groups) {
        for (auto& [key, group] : groups) {
            pair_group(group);
            // A damaged group has had its trouble told already, and the half that seems missing
            // may be the one that could not be read. Pictures without a names file make no
            // library.
            if (group.names && !group.paired && !group.damaged) lone_names(group);
            release(group);
        }
        groups.clear();
    }

    // Takes off what is still held at the end: the names file, and pictures files that found no
    // match. Those paired were taken off in read_library.
    void release(file_group& group) {
        if (group.names) held_memory_ -= group.names->bytes.memory_held();
        for (auto& [family, file] : group.pictures) held_memory_ -= file.bytes.memory_held();
    }

    scanned_library found_names(const file_group& group) const {
        scanned_library found;
        found.path = group.library;
        found.names = group.names->source;
        found.archives = chain_;
        return found;
    }

    // A names file of no family's pictures file.
    void lone_names(const file_group& group) {
        scanned_library found = found_names(group);
        found.problems.push_back({found.names.path, 0, "names file without its pictures file"});
        sink_.library(found);
    }

    void read_library(const file_group& group, const library_family& family, held_file& pictures) {
        scanned_library found = found_names(group);
        const FilePtr names = group.names->open();
        found.family = &family;
        found.pictures = pictures.source;
        // Taken off before the early returns below, since pair_group erases this file whichever
        // way the reading ends.
        held_memory_ -= pictures.bytes.memory_held();
        if (options_.reading == ScanReading::files) return sink_.library(found);
        const FilePtr pics = pictures.open();
        if (!names || !pics) {
            const std::string& failed = names ? found.pictures.path : found.names.path;
            return sink_.trouble({failed, std::strerror(errno)});
        }
        found.survey = options_.reading == ScanReading::for_check
                           ? survey_library_for_check(family, names.get(), pics.get())
                           : survey_library(family, names.get(), pics.get(),
                                            options_.reading == ScanReading::dots);
        found.problems =
            library_problems(family, found.survey, found.names.path, found.pictures.path);
        sink_.library(found);
    }

    void scan_host_archive(const std::string& path, const struct stat& st,
                           const std::vector<std::string>& inside, bool named) {
        // Pushed before enter_archive, which judges the last entry, and popped whatever happens
        // between, so that found_names copies exactly the archives around a library.
        chain_.push_back(host_source(path, st));
        if (sink_.enter_archive(chain_)) {
            std::string error;
            const ArchivePtr a(open_archive_file(path, &error));
            if (a)
                scan_archive(a.get(), path, inside);
            else if (named)  // a file in a folder that is no archive is passed over
                sink_.trouble({path, "not a library, a folder or an archive that can be read"});
        }
        chain_.pop_back();
    }

    static bool is_prefix(const std::vector<std::string>& part,
                          const std::vector<std::string>& whole, size_t count) {
        if (count > whole.size() || count > part.size()) return false;
        for (size_t i = 0; i < count; ++i)
            if (!same_name(part[i], whole[i])) return false;
        return true;
    }

    static std::string joined(const std::vector<std::string>& names) {
        std::string path;
        for (const std::string& name : names) path += (path.empty() ? "" : "/") + name;
        return path;
    }

    // One pass over the archive's members: library files held until their
    // partner comes, archives inside read on the way.
    void scan_archive(archive* a, const std::string& label,
                      const std::vector<std::string>& inside) {
        std::map<std::string, file_group> groups;
        archive_entry* entry = nullptr;
        int status;
        bool matched = false;
        while ((status = archive_read_next_header(a, &entry)) == ARCHIVE_OK ||
               status == ARCHIVE_WARN) {
            if (archive_entry_filetype(entry) != AE_IFREG) continue;
            const std::vector<std::string> names = member_components(archive_entry_pathname(entry));
            if (names.empty()) continue;
            // Take inside as DISK, B.ZIP, X. Member DISK/B.ZIP has two parts: under is false
            // because 3 > 2, above is true, and rest becomes X. Member DISK/C.ZIP differs in its
            // second part and is skipped. With inside empty, a prefix of 0 parts matches, so every
            // member is under.
            const bool under =
                is_prefix(inside, names, inside.size()) && names.size() > inside.size();
            const bool above =
                names.size() <= inside.size() && is_prefix(names, inside, names.size());
            if (!under && !above) continue;
            // Set before the member is known to be readable, so that one that was asked for but
            // cannot be read is not also reported as missing.
            matched = true;
            const std::string path = label + "/" + joined(names);
            const std::string why = unreadable_member(a, entry);
            if (!why.empty()) {
                sink_.trouble({path, why});
                continue;
            }
            const scan_source source{path, static_cast<uint64_t>(archive_entry_size(entry)),
                                     static_cast<int64_t>(archive_entry_mtime(entry))};
            if (under && role_of(path)) {
                held_file file;
                file.source = source;
                std::string error;
                // The total is compared before this member is counted: the one that takes it past
                // 16777216 bytes is still read with false here, and the next with true.
                if (!file.bytes.read_entry(a, &error, held_memory_ > HELD_MEMORY_BOUND)) {
                    sink_.trouble({path, error});
                    // Creates the group when the partner has not come yet, so the mark is there
                    // whichever order the two members have.
                    groups[upper(library_base(path))].damaged = true;
                    continue;
                }
                held_memory_ += file.bytes.memory_held();
                // Paired at once, so pictures that have their names can be let go while the
                // archive is still being read.
                add_library_file(groups, path, std::move(file), true);
                continue;
            }
            const std::vector<std::string> rest =
                under ? std::vector<std::string>{}
                      : std::vector<std::string>(inside.begin() + names.size(), inside.end());
            scan_member_archive(a, source, rest, !under || looks_like_archive(path));
        }
        if (status == ARCHIVE_FATAL) {
            const char* why = archive_error_string(a);
            sink_.trouble({label, std::string("damaged: ") + (why ? why : "cannot be read on")});
        }
        // Only a pass that reached the end can say a path is missing; a broken archive may hold it
        // further on.
        if (!matched && !inside.empty() && status == ARCHIVE_EOF)
            sink_.trouble({label + "/" + joined(inside), "no such file or folder"});
        finish_groups(groups);
    }

    // A member that may be an archive: read in, and scanned when it is one
    // (named: said when it is not).
    void scan_member_archive(archive* a, const scan_source& source,
                             const std::vector<std::string>& inside, bool named) {
        // chain_ counts the host archive as well. With a limit of 3, a member met at chain size 2
        // is opened as the third level, and one met at size 3 is refused.
        if (static_cast<int>(chain_.size()) >= MAX_ARCHIVE_NESTING) {
            // Only an archive is too deep; other members are passed over.
            MemberBytes probe;
            std::string error;
            if (!probe.read_entry(a, &error)) return sink_.trouble({source.path, error});
            const ArchivePtr inner(probe.open_archive());
            if (inner)
                sink_.trouble({source.path, "archives nested deeper than " +
                                                std::to_string(MAX_ARCHIVE_NESTING) +
                                                " levels; not read"});
            return;
        }
        chain_.push_back(source);
        if (sink_.enter_archive(chain_)) {
            // Declared before inner, so that the inner archive is closed before the bytes it was
            // opened from are released.
            MemberBytes bytes;
            std::string error;
            if (!bytes.read_entry(a, &error)) {
                sink_.trouble({source.path, error});
            } else if (const ArchivePtr inner(bytes.open_archive()); inner) {
                scan_archive(inner.get(), source.path, inside);
            } else if (named) {
                sink_.trouble({source.path, "not an archive that can be read"});
            }
        }
        chain_.pop_back();
    }

    const ScanOptions& options_;
    ScanSink& sink_;
    std::vector<scan_source> chain_;
    size_t held_memory_ = 0;
};

}  // namespace

void scan_collection(const std::vector<std::string>& paths, const ScanOptions& options,
                     ScanSink& sink) {
    Scanner scanner(options, sink);
    // One scanner serves all paths and keeps no list of what it has seen, so a path given twice is
    // reported twice.
    for (const std::string& path : paths) scanner.scan(path);
}

const char* scanned_family_word(const scanned_library& found) {
    return found.family ? found.family->word : "-";
}
