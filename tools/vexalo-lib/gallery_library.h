// One library's folder of the gallery: its pictures exactly as export writes
// them, its page and its catalogue as a PDF; and the parts of it the
// collection page and the search show.
#pragma once

#include <string>

#include "print/catalog.h"
#include "tools/vexalo-lib/gallery_kept.h"
#include "tools/vexalo-lib/gallery_site.h"

enum class FolderWritten { written, unreadable, failed };

// Writes the library's folder (made afresh) and sets library->strip; *part
// is its part of search.js. A library that cannot be opened has no folder
// and the reason among its problems; failed, with *error set, when a file
// cannot be written.
FolderWritten write_library_folder(const library_family& family, const std::string& folder,
                                   gallery_library* library, std::string* part, std::string* error);

// Takes a folder written before as it is, with its strip and part as the
// site held them; false when the folder or a part is missing.
bool keep_library_folder(const std::string& folder, const kept_parts& kept,
                         gallery_library* library, std::string* part);

// Writes text to the file at path, renamed into place unsynced.
bool write_text_file(const std::string& path, const std::string& text);
