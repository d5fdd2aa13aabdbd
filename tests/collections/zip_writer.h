// ZIP files for the tests written with libarchive itself, so that members
// may have names no archiver would give them.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline void write_zip(const std::string& path,
                      const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    archive* w = archive_write_new();
    archive_write_set_format_zip(w);
    archive_write_open_filename(w, path.c_str());
    for (const auto& [name, bytes] : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(w, e);
        archive_write_data(w, bytes.data(), bytes.size());
        archive_entry_free(e);
    }
    archive_write_free(w);
}
