/*
 * Writes new content to a temporary file in the target's folder and renames it into place, so the
 * name shows either the old file or the new one. A create call picks the target and opens the
 * temporary file, write fills it, and a commit call closes and renames it. Two members carry the
 * state: fd_ is -1 once closed, and a non-empty temp_ names a file that abandon still has to
 * unlink. Error paths save errno around cleanup that could change it.
 */
#include "platform/safe_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/dos_names.h"

namespace {

// The replaced regular file's mode, else 0666 less the umask; always owner
// read and write, so a save can be read back. A link lends no mode.
mode_t replacement_mode(const struct stat* replaced) {
    // A replaced file of mode 0444 gives 0644; a new one under umask 027 gives 0640.
    if (replaced && S_ISREG(replaced->st_mode))
        return (replaced->st_mode & 07777) | S_IRUSR | S_IWUSR;
    // The umask can only be read by setting it, so it is put back at once.
    mode_t mask = umask(0);
    umask(mask);
    return (0666 & ~mask) | S_IRUSR | S_IWUSR;
}

// Keeps the slash, so a name can simply be appended: "out/names.txt" gives "out/", and a bare name
// gives "".
std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

// Follows links to the file to replace, in its own folder; a dangling link
// names the file to create; a loop ends at the system's link limit.
std::string final_target(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // The spare byte reveals truncation: a result that fills the buffer may be cut short and
        // is not followed. Some file systems report size 0, hence the 255.
        std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) return path;
        std::string next(link.data(), static_cast<size_t>(n));
        // A relative link counts from its own folder: "cfg/a" pointing to "../b" becomes
        // "cfg/../b".
        path = next[0] == '/' ? next : directory_of(path) + next;
    }
    errno = ELOOP;
    return "";
}

std::string name_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; a failure here loses nothing already done.
void sync_directory(const std::string& dir) {
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool SafeReplace::create(std::string_view dos_path) {
    abandon();
    auto found = dos_create_path(dos_path);
    if (!found) {
        errno = ENOENT;
        return false;
    }
    return create_host(*found);
}

bool SafeReplace::create_host(const std::string& host_path) {
    abandon();
    const std::string target = at_link_ == links::follow ? final_target(host_path) : host_path;
    if (target.empty()) return false;
    struct stat st;
    // lstat sees a link itself, so under links::replace it counts as replaced.
    replaces_ = lstat(target.c_str(), &st) == 0;
    const mode_t mode = replacement_mode(replaces_ ? &st : nullptr);
    // Staying in the same folder keeps the rename within one file system. "out/names.txt" gives
    // "out/.names.txt.XXXXXX", whose X's mkostemp overwrites in the buffer.
    std::string temp = directory_of(target) + "." + name_of(target) + ".XXXXXX";
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    target_ = target;
    temp_ = buf.data();
    // mkostemp creates the file for its owner alone, and fchmod is not subject to the umask.
    if (fchmod(fd_, mode) != 0) {
        int saved = errno;
        abandon();
        errno = saved;
        return false;
    }
    return true;
}

bool SafeReplace::write(const void* data, size_t n) {
    if (fd_ < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        // A write may take fewer bytes: if 60 of 100 go, the loop continues with the last 40.
        ssize_t done = ::write(fd_, p, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

bool SafeReplace::commit() {
    return finish(true);
}

bool SafeReplace::commit_unsynced() {
    return finish(false);
}

bool SafeReplace::finish(bool sync) {
    if (fd_ < 0) return false;
    // The data is synced before the rename, so a crash cannot leave the new name on content that
    // did not reach the disk.
    bool ok = !sync || fsync(fd_) == 0;
    int err = errno;
    if (::close(fd_) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // Cleared even when close failed, so abandon does not close a number that may already be
    // reused.
    fd_ = -1;
    if (ok && rename(temp_.c_str(), target_.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        abandon();
        errno = err;
        return false;
    }
    temp_.clear();
    if (sync) sync_directory(directory_of(target_));
    return true;
}

// Where the file system cannot rename without replacing, a link to the
// new name refuses a taken one just as well.
static bool rename_new(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL means the file system lacks the flag, ENOSYS that the kernel lacks the call; other
    // errors, EEXIST among them, are final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (link(from.c_str(), to.c_str()) != 0) return false;
    unlink(from.c_str());
    return true;
}

bool SafeReplace::commit_to(const std::string& host_path, bool replace, bool sync) {
    if (temp_.empty()) return false;
    // A retry after EEXIST arrives with the file already synced and closed, and goes straight to
    // the rename.
    if (fd_ >= 0) {
        const bool synced = (!sync || fsync(fd_) == 0) && ::close(fd_) == 0;
        const int err = errno;
        fd_ = -1;
        if (!synced) {
            abandon();
            errno = err;
            return false;
        }
    }
    if (replace ? rename(temp_.c_str(), host_path.c_str()) != 0 : !rename_new(temp_, host_path)) {
        const int err = errno;
        if (err != EEXIST) abandon();
        errno = err;
        return false;
    }
    temp_.clear();
    target_ = host_path;
    if (sync) sync_directory(directory_of(target_));
    return true;
}

// Can be called in any state and repeatedly; after a successful commit temp_ is empty, so nothing
// is unlinked.
void SafeReplace::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool sync_folder(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = syncfs(fd) == 0;
    const int err = errno;
    close(fd);
    // close may change errno, so the value from syncfs is restored for the caller.
    errno = err;
    return ok;
}
