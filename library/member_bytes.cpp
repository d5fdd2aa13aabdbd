/*
 * Holds the bytes of one archive member and hands them out as streams or as a nested archive
 * reader. read_entry pulls blocks from libarchive and append stores them, in memory_ until the
 * bound would be passed, then through spill in a temporary file. From then on fd_ >= 0 is what
 * tells every method where the bytes are, and memory_ stays empty while reading goes on. Fill the
 * object first, then open readers, since some of these read memory_ in place.
 */
#include "library/member_bytes.h"

#include <archive.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// An unnamed file in the temporary directory, gone when closed; where the
// file system has no unnamed files, a named one removed at once.
int unnamed_temporary_file() {
    const char* dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    // O_TMPFILE takes the directory itself as its path and gives the file no name in it.
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // mkostemp writes the name it chose over the X's, so the unlink below removes the right file;
    // the data lives on until the descriptor is closed.
    std::string name = std::string(dir) + "/vexalo-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
    return fd;
}

// A single write may take only part of the bytes, so the loop moves on by what was taken. An
// interrupted call is tried again; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool write_all(int fd, const void* data, size_t n) {
    const char* at = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t put = write(fd, at, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        at += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

archive* new_archive_reader() {
    archive* a = archive_read_new();
    if (!a) return nullptr;
    archive_read_support_filter_all(a);
    // Every format that holds files, but neither the raw nor the empty one
    // (anything would pass for those) nor mtree, whose entries name host
    // files.
    archive_read_support_format_7zip(a);
    archive_read_support_format_ar(a);
    archive_read_support_format_cab(a);
    archive_read_support_format_cpio(a);
    archive_read_support_format_iso9660(a);
    archive_read_support_format_lha(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_tar(a);
    archive_read_support_format_xar(a);
    archive_read_support_format_zip(a);
    return a;
}

// The other object's descriptor becomes -1, so that only one of the two closes the file.
MemberBytes::MemberBytes(MemberBytes&& other) noexcept
    : memory_(std::move(other.memory_)), fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

MemberBytes& MemberBytes::operator=(MemberBytes&& other) noexcept {
    if (this != &other) {
        // The file held so far has to be closed before fd_ is overwritten, or its descriptor would
        // leak.
        if (fd_ >= 0) close(fd_);
        memory_ = std::move(other.memory_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

MemberBytes::~MemberBytes() {
    if (fd_ >= 0) close(fd_);
}

bool MemberBytes::spill(std::string* error) {
    fd_ = unnamed_temporary_file();
    if (fd_ < 0 || !write_all(fd_, memory_.data(), memory_.size())) {
        *error =
            std::string("no room for a large member in a temporary file: ") + std::strerror(errno);
        return false;
    }
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(memory_);
    return true;
}

bool MemberBytes::append(const void* data, size_t n, std::string* error) {
    // The test comes before the bytes are added: 64 full blocks of 64 KiB fill the 4 MiB bound
    // exactly and stay in memory, and the next byte makes everything spill first.
    if (fd_ < 0 && memory_.size() + n > MEMORY_BOUND && !spill(error)) return false;
    if (fd_ >= 0 && !write_all(fd_, data, n)) {
        *error =
            std::string("cannot write a large member to a temporary file: ") + std::strerror(errno);
        return false;
    }
    if (fd_ < 0) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        memory_.insert(memory_.end(), bytes, bytes + n);
    }
    size_ += n;
    return true;
}

bool MemberBytes::read_entry(archive* from, std::string* error, bool to_file) {
    static thread_local uint8_t block[64 * 1024];
    // Spilling before the first block sets fd_ even for a member that turns out to have no bytes.
    if (to_file && fd_ < 0 && !spill(error)) return false;
    for (;;) {
        // libarchive returns 0 at the end of the entry and a negative code on failure; blocks
        // stored before a failure stay stored.
        const la_ssize_t got = archive_read_data(from, block, sizeof block);
        if (got == 0) return true;
        if (got < 0) {
            const char* why = archive_error_string(from);
            *error = why ? why : "damaged";
            return false;
        }
        if (!append(block, static_cast<size_t>(got), error)) return false;
    }
}

void MemberBytes::assign(const uint8_t* data, size_t size) {
    std::string ignored;
    memory_.clear();
    size_ = 0;
    append(data, size, &ignored);
}

// A memory stream reads memory_ in place, so changing or destroying this object would pull the
// bytes from under it. Opening through /proc/self/fd gives a separate file offset, which dup would
// share.
std::FILE* MemberBytes::open_stream() const {
    if (fd_ < 0 && !memory_.empty())
        return fmemopen(const_cast<uint8_t*>(memory_.data()), memory_.size(), "rb");
    // A stream of its own over the temporary file (or /dev/null for no bytes),
    // from the start whatever was read of it before.
    const int fd =
        fd_ >= 0 ? open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDONLY | O_CLOEXEC)
                 : open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* stream = fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds.
    if (!stream) close(fd);
    return stream;
}

std::FILE* MemberBytes::take_stream() const {
    // For a spilled or empty member the stream from open_stream has a descriptor of its own
    // already, so no copy is needed.
    if (fd_ >= 0 || memory_.empty()) return open_stream();
    // With a null buffer fmemopen allocates one that fclose frees, which makes the stream
    // independent of memory_.
    std::FILE* stream = fmemopen(nullptr, memory_.size(), "w+b");
    if (!stream) return nullptr;
    if (std::fwrite(memory_.data(), 1, memory_.size(), stream) != memory_.size()) {
        std::fclose(stream);
        return nullptr;
    }
    // Writing left the position at the end; reading has to begin at the first byte.
    std::rewind(stream);
    return stream;
}

// The caller frees the reader. One made over memory_ reads it in place and must be freed before
// this object goes.
archive* MemberBytes::open_archive() const {
    archive* a = new_archive_reader();
    if (!a) return nullptr;
    // The temporary file through a name of its own, so that each reader has
    // its own place in it.
    const int opened = fd_ >= 0
                           ? archive_read_open_filename(
                                 a, ("/proc/self/fd/" + std::to_string(fd_)).c_str(), 64 * 1024)
                           : archive_read_open_memory(a, memory_.data(), memory_.size());
    if (opened != ARCHIVE_OK) {
        archive_read_free(a);
        return nullptr;
    }
    return a;
}
