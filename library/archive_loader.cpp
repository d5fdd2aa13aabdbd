/*
 * Stands in for the libarchive functions the program uses, forwarding each to the shared library
 * opened at run time. The first call to any of them, or to archive_library_error, goes through
 * libarchive(), which opens the library once and keeps the handle or the reason it failed. Each
 * forwarder then finds its target with lookup and keeps the pointer in a static of its own.
 * Reading must begin with archive_read_new, whose nullptr is the sign to ask archive_library_error
 * for the reason.
 */
#include "library/archive_loader.h"

#include <archive.h>
#include <archive_entry.h>
#include <dlfcn.h>

namespace {

// Either handle is set and error is empty, or the reverse. The handle is not closed here, so the
// function pointers taken from it stay valid.
struct Loaded {
    void* handle = nullptr;
    std::string error;
};

const Loaded& libarchive() {
    // A local static is initialised once, even with several threads calling. A failure is kept
    // too: later calls do not try again.
    static const Loaded loaded = [] {
        Loaded l;
        // RTLD_NOW makes unresolved functions fail here rather than in the middle of a read;
        // RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
        l.handle = dlopen(VEXALO_LIBARCHIVE_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* why = dlerror();
            l.error =
                std::string("archives cannot be read: ") + (why ? why : VEXALO_LIBARCHIVE_SONAME);
        }
        return l;
    }();
    return loaded;
}

// Searches through the library's handle, because a global search for the same name could find the
// forwarder defined here and make it call itself.
template <typename Function>
Function* lookup(const char* name) {
    return libarchive().handle ? reinterpret_cast<Function*>(dlsym(libarchive().handle, name))
                               : nullptr;
}

}  // namespace

std::string archive_library_error() {
    return libarchive().error;
}

// Each call looks its function up once. Only archive_read_new is reached
// without a reader in hand, so it alone answers for a library that is not
// there: nullptr, as libarchive answers when it has no memory.
#define VEXALO_ARCHIVE_CALL(result, name, params, args)             \
    extern "C" result name params {                                 \
        static auto* const function = lookup<result params>(#name); \
        return function args;                                       \
    }

extern "C" archive* archive_read_new() {
    static auto* const function = lookup<archive*()>("archive_read_new");
    return function ? function() : nullptr;
}

// This line becomes a function that looks up "archive_read_free" with the type int(archive*). The
// types given must match libarchive's declarations, since the pointer from dlsym is cast to them
// unchecked.
VEXALO_ARCHIVE_CALL(int, archive_read_free, (archive * a), (a))
VEXALO_ARCHIVE_CALL(const char*, archive_error_string, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_filter_all, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_7zip, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_ar, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_cab, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_cpio, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_iso9660, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_lha, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_rar, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_rar5, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_tar, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_xar, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_support_format_zip, (archive * a), (a))
VEXALO_ARCHIVE_CALL(int, archive_read_open_filename, (archive * a, const char* name, size_t block),
                    (a, name, block))
VEXALO_ARCHIVE_CALL(int, archive_read_open_memory, (archive * a, const void* bytes, size_t size),
                    (a, bytes, size))
VEXALO_ARCHIVE_CALL(int, archive_read_next_header, (archive * a, archive_entry** entry), (a, entry))
VEXALO_ARCHIVE_CALL(la_ssize_t, archive_read_data, (archive * a, void* buffer, size_t size),
                    (a, buffer, size))
VEXALO_ARCHIVE_CALL(int, archive_read_has_encrypted_entries, (archive * a), (a))
VEXALO_ARCHIVE_CALL(const char*, archive_entry_pathname, (archive_entry * e), (e))
VEXALO_ARCHIVE_CALL(__LA_MODE_T, archive_entry_filetype, (archive_entry * e), (e))
VEXALO_ARCHIVE_CALL(la_int64_t, archive_entry_size, (archive_entry * e), (e))
VEXALO_ARCHIVE_CALL(time_t, archive_entry_mtime, (archive_entry * e), (e))
VEXALO_ARCHIVE_CALL(int, archive_entry_is_encrypted, (archive_entry * e), (e))
VEXALO_ARCHIVE_CALL(int, archive_entry_is_data_encrypted, (archive_entry * e), (e))
