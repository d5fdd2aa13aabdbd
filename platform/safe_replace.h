// Replaces a file whole or not at all: a new temporary file beside it,
// renamed over it by commit(); removed if never committed.
//
// A symbolic link at the name is replaced, not followed, so a planted link
// cannot redirect the write; links::follow (the configuration, a file the
// user chose) replaces the file it points to instead. The owner can always
// read and write the new file.
//
//   SafeReplace out;
//   if (!out.create_host("out/names.txt")) -> could not create (errno tells why)
//   if (!out.write(bytes, n))              -> could not write
//   if (!out.commit())                     -> could not write (flush, sync or rename)
//
// Many files in one folder: commit_unsynced() each, then one sync_folder().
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
    // Renames to host_path in the same folder. With replace false a taken
    // name fails with EEXIST and the temporary file stays for another try;
    // sync false renames as commit_unsynced() does.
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
