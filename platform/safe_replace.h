// Replacing a file so that a failure never leaves it half written: the new
// contents go to a temporary file created in the same directory (never one
// that stood there before), which is renamed over the name only when
// everything was written. Until commit() succeeds the old file stays whole;
// an uncommitted temporary file is removed when the object goes.
//
// Whatever stands at the name is replaced, a symbolic link included: the
// link goes and the file it pointed to is never touched, so a link planted
// in an output folder cannot redirect the write. Only a file the user points
// the program at on purpose (the configuration) follows its link, with
// SafeReplace::links::follow: the file it points to is replaced, in that
// file's folder. The new file is always readable and writable by its owner.
//
//   SafeReplace out;
//   if (!out.create_host("out/names.txt")) -> could not create (errno tells why)
//   if (!out.write(bytes, n))              -> could not write
//   if (!out.commit())                     -> could not write (flush, sync or rename)
//
// Many files of one new folder can skip the sync of each: commit_unsynced()
// renames without it, and one sync_folder() afterwards makes them all
// durable at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class SafeReplace {
  public:
    enum class links { replace, follow };

    explicit SafeReplace(links at_link = links::replace) : at_link_(at_link) {}
    ~SafeReplace() { abandon(); }
    SafeReplace(const SafeReplace&) = delete;
    SafeReplace& operator=(const SafeReplace&) = delete;

    // Opens the temporary file beside the file the DOS path names (which may
    // not exist yet; an existing one in another case is the one replaced).
    bool create(std::string_view dos_path);
    // The same for a file named by its host path, as it stands.
    bool create_host(const std::string& host_path);
    // True when all n bytes were written.
    bool write(const void* data, size_t n);
    // The temporary file's descriptor, for a writer of its own (-1 when
    // none is open); the object still closes it.
    int fd() const { return fd_; }
    // Syncs the temporary file, renames it over the target and syncs the
    // target's directory.
    bool commit();
    // Renames the temporary file over the target without syncing anything.
    bool commit_unsynced();
    // Gives the temporary file host_path, a name in the same folder,
    // replacing what stands there, or with replace false only where nothing
    // does: false with EEXIST then, the temporary file kept for another name
    // (one that another job took meanwhile). Synced as commit() is, or with
    // sync false as commit_unsynced() is.
    bool commit_to(const std::string& host_path, bool replace, bool sync = true);
    // Removes the temporary file; the target is left as it was.
    void abandon();

    const std::string& target_path() const { return target_; }
    // Whether something stood at the target's name when create() was called.
    bool replaces() const { return replaces_; }

  private:
    bool finish(bool sync);

    links at_link_;
    int fd_ = -1;
    bool replaces_ = false;
    std::string target_;
    std::string temp_;
};

// Makes everything written to the file system that holds the folder
// durable, with one call; false with errno set when it cannot.
bool sync_folder(const std::string& folder);
