// One library's folder of the gallery: its pictures exactly as export writes
// them, its page, its catalogue as a PDF, and the parts the collection page
// and the search take from it (strip.html, pictures.json), so that a
// library left unchanged is never read again.
#pragma once

#include <string>

#include "print/catalog.h"
#include "tools/vexalo-lib/gallery_site.h"

enum class FolderWritten { written, unreadable, failed };

// Writes the library's folder (made afresh) and sets library->strip; *part
// is its part of search.js. A library that cannot be opened has no folder
// and the reason among its problems; failed, with *error set, when a file
// cannot be written.
FolderWritten write_library_folder(const library_family& family, const std::string& folder,
                                   gallery_library* library, std::string* part, std::string* error);

// The strip and part of a folder written before; false when either is
// missing.
bool read_library_folder(const std::string& folder, gallery_library* library, std::string* part);

// Writes text to the file at path, renamed into place unsynced.
bool write_text_file(const std::string& path, const std::string& text);
