/*
 * Reads files by paths that run through archives, such as dir/a.zip/docs/b.tar/x.txt.
 * read_archive_path first lets split_archive_path walk the disk to the first regular file, then
 * opens that file and gives the remaining names to find_member. That scans the entries in order
 * and, where a member is itself an archive on the way, reads it into memory and calls itself on
 * the names left. Names match without regard to case, and failures come back as a text that begins
 * with the path reached.
 */
#include "library/archive_path.h"

#include <archive.h>
#include <archive_entry.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "library/archive_loader.h"

namespace {

// unique_ptr does not call its deleter for a null pointer, so a reader that failed to open never
// reaches archive_read_free.
struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

// Empty parts are dropped: "/a//b/" gives a and b, and an empty path gives nothing. A caller that
// cares about a leading slash must look for it itself.
std::vector<std::string> split_slashes(const std::string& path) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        const size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at) parts.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return parts;
}

// The entry of that name in the host directory: exact, else the first in
// name order that matches without regard to case; "" when there is none.
std::string host_child(const std::string& dir, const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
    // symlink_status does not follow links, so a link whose target is missing still counts as an
    // exact match. The dot names are answered here because a directory listing leaves them out.
    if (name == "." || name == ".." || fs::exists(fs::symlink_status(base / name, ec))) return name;
    std::string found;
    // Directories are listed in no fixed order, so the smallest match is kept: for "readme",
    // README wins over Readme whichever comes first. A directory that cannot be read gives "".
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (same_name(entry, name) && (found.empty() || entry < found)) found = entry;
    }
    return found;
}

// Compares whole components, so "doc" is no prefix of "docs/x". An empty part is a prefix of
// everything, which is why find_member skips entries without names.
bool is_prefix(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    if (part.size() > whole.size()) return false;
    for (size_t i = 0; i < part.size(); ++i)
        if (!same_name(part[i], whole[i])) return false;
    return true;
}

std::string joined(const std::vector<std::string>& names, size_t from, size_t to) {
    std::string path;
    for (size_t i = from; i < to; ++i) path += (path.empty() ? "" : "/") + names[i];
    return path;
}

// Looks for the member at inside in the open archive (label its path), and
// into the archives inside it on the way.
bool find_member(archive* a, const std::string& label, const std::vector<std::string>& inside,
                 int depth, MemberBytes* out, std::string* error) {
    archive_entry* entry = nullptr;
    int status;
    // A header read with a warning is still usable. The loop therefore ends only at the end of the
    // archive or on a real error, told apart below.
    while ((status = archive_read_next_header(a, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        const std::vector<std::string> names = member_components(archive_entry_pathname(entry));
        if (names.empty() || !is_prefix(names, inside)) continue;
        // A directory entry "docs" is also a prefix of docs/x.txt; only a regular file can be the
        // target or a nested archive.
        if (archive_entry_filetype(entry) != AE_IFREG) continue;
        const std::string member = label + "/" + joined(inside, 0, names.size());
        const std::string why = unreadable_member(a, entry);
        if (!why.empty()) {
            *error = member + ": " + why;
            return false;
        }
        if (names.size() == inside.size()) {
            // Without out the question is only whether the member exists, so its data is not read.
            if (!out || out->read_entry(a, error)) return true;
            *error = member + ": " + *error;
            return false;
        }
        // The archive on disk is depth 1, and each nested one adds 1.
        if (depth >= MAX_ARCHIVE_NESTING) {
            *error = member + ": archives nested deeper than " +
                     std::to_string(MAX_ARCHIVE_NESTING) + " levels";
            return false;
        }
        // Declared before inner, so the inner reader is freed while these bytes still exist.
        MemberBytes nested;
        if (!nested.read_entry(a, error)) {
            *error = member + ": " + *error;
            return false;
        }
        const ArchivePtr inner(nested.open_archive());
        if (!inner) {
            *error = member + ": not an archive that can be read";
            return false;
        }
        // For docs/b.tar/x.txt with docs/b.tar matched, x.txt is left. The nested result is final:
        // later entries of this archive are not tried.
        const std::vector<std::string> rest(inside.begin() + names.size(), inside.end());
        return find_member(inner.get(), member, rest, depth + 1, out, error);
    }
    if (status != ARCHIVE_EOF) {
        const char* why = archive_error_string(a);
        *error = label + ": " + (why ? why : "damaged");
        return false;
    }
    *error = label + "/" + joined(inside, 0, inside.size()) + ": no such file";
    return false;
}

}  // namespace

// "./docs/a.txt" gives docs and a.txt, while "./" and a null name give an empty list. ".." is kept
// as an ordinary name.
std::vector<std::string> member_components(const char* pathname) {
    std::vector<std::string> names = split_slashes(pathname ? pathname : "");
    names.erase(std::remove(names.begin(), names.end(), "."), names.end());
    return names;
}

bool same_name(const std::string& a, const std::string& b) {
    // strncasecmp stops at a zero byte and would ignore what follows it. Checking a is enough: a
    // zero in b alone already differs from a's character there.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0 &&
           a.find('\0') == std::string::npos;
}

std::string unreadable_member(archive* from, archive_entry* entry) {
    if (archive_entry_is_encrypted(entry)) return "encrypted (no passphrase is asked for)";
    // The result is negative when libarchive cannot tell, hence the test for more than 0.
    if (archive_read_has_encrypted_entries(from) > 0 && archive_entry_is_data_encrypted(entry))
        return "encrypted (no passphrase is asked for)";
    return "";
}

// The last name is never tried as the archive, so a path that ends at a file on disk gives false.
// host takes the spelling found on disk; on false both outputs are left as they were.
bool split_archive_path(const std::string& path, std::string* host,
                        std::vector<std::string>* inside) {
    const std::vector<std::string> names = split_slashes(path);
    std::string dir = path.rfind('/', 0) == 0 ? "/" : "";
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const std::string child = host_child(dir, names[i]);
        if (child.empty()) return false;
        dir += (dir.empty() || dir.back() == '/' ? "" : "/") + child;
        struct stat st;
        // stat follows links, so a link to a directory or to an archive works like its target.
        if (stat(dir.c_str(), &st) != 0) return false;
        if (S_ISDIR(st.st_mode)) continue;
        if (!S_ISREG(st.st_mode)) return false;
        *host = dir;
        inside->assign(names.begin() + i + 1, names.end());
        return true;
    }
    return false;
}

// The caller owns the reader returned and must free it with archive_read_free. On failure nothing
// is left to free and error is set.
archive* open_archive_file(const std::string& host, std::string* error) {
    archive* a = new_archive_reader();
    if (!a) {
        *error = host + ": " + archive_library_error();
        return nullptr;
    }
    if (archive_read_open_filename(a, host.c_str(), 64 * 1024) == ARCHIVE_OK) return a;
    // The text belongs to the reader, so it is copied into error before the reader is freed.
    const char* why = archive_error_string(a);
    *error = host + ": " + (why ? why : "not an archive that can be read");
    archive_read_free(a);
    return nullptr;
}

bool read_archive_path(const std::string& path, MemberBytes* out, std::string* error) {
    std::string host;
    std::vector<std::string> inside;
    if (!split_archive_path(path, &host, &inside)) {
        *error = path + ": no such file";
        return false;
    }
    const ArchivePtr a(open_archive_file(host, error));
    return a && find_member(a.get(), host, inside, 1, out, error);
}

// False also covers archives that are damaged, encrypted on the way or nested too deeply; the
// reason is dropped. Nested archives on the way are still read into memory.
bool archive_path_exists(const std::string& path) {
    std::string error;
    return read_archive_path(path, nullptr, &error);
}
