// Replacing a file so that a failure never leaves it half written: the new
// contents go to a temporary file in the same directory, which is flushed to
// the disk and renamed over the old file only when everything was written.
// Until commit() succeeds the old file stays whole; an uncommitted temporary
// file is removed when the object goes. A target that is a symbolic link is
// followed: the file it points to is replaced, in that file's folder. The
// new file is always readable and writable by its owner.
//
//   SafeReplace out;
//   if (!out.create("VEXALO.CFG")) -> could not create (errno tells why)
//   if (!out.write(header, 2))     -> could not write
//   if (!out.write(record, n))     -> could not write
//   if (!out.commit())             -> could not write (flush, sync or rename)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class SafeReplace {
  public:
    SafeReplace() = default;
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
    // Syncs the temporary file and renames it over the target.
    bool commit();
    // Removes the temporary file; the target is left as it was.
    void abandon();

    const std::string& target_path() const { return target_; }

  private:
    int fd_ = -1;
    std::string target_;
    std::string temp_;
};
