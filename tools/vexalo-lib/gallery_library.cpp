/*
 * Fills one library's folder, or takes over the one an earlier run left. Writing goes from the
 * opened library through its picture files into a list of pictures, and that list then gives the
 * strip, the search part and the page. Keeping a folder takes the strip and part from the old
 * site's text instead, so both ways hand the caller the same results.
 */
#include "tools/vexalo-lib/gallery_library.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "library/picture_names.h"
#include "platform/safe_replace.h"
#include "tools/vexalo-lib/catalogue_pdf.h"
#include "tools/vexalo-lib/commands.h"
#include "tools/vexalo-lib/picture_files.h"

namespace {

// Reads errno, so call it before anything else can change it; it returns false so that a caller
// can fail and say why in one statement.
bool cannot_write(const std::string& path, std::string* error) {
    *error = path + ": cannot be written: " + std::strerror(errno);
    return false;
}

// Every picture the catalogue prints, written as export writes it.
bool write_pictures(const library_family& family, OpenLibrary& lib, const gallery_library& library,
                    const std::string& folder, std::vector<gallery_picture>* pictures,
                    std::string* error) {
    // Counting reads through the files, so they are rewound before the records are taken from the
    // start.
    const size_t count = lib.counts().printed();
    if (!lib.rewind()) return cannot_write(library.shown, error);
    const PngLayout layout = picture_layout(0, 0);
    library_records records(family, lib.files.names, lib.files.pictures, true);
    library_name name;
    library_picture picture;
    size_t replaced = 0;
    for (size_t n = 1; n <= count && records.next(&name, &picture); ++n) {
        gallery_picture shown;
        shown.number = static_cast<long>(n);
        shown.name = shown_name(name.record, true);
        shown.file = picture_file_name(n, count, name.record);
        const Bitmap dots = image_dots(picture);
        // Rounded to whole pixels: 88 by 52 dots give (704 + 2) / 5 = 141 across and (416 + 1) / 3
        // = 139 down.
        shown.width = css_width(dots.width);
        shown.height = css_height(dots.height);
        if (!write_picture(folder + "/" + shown.file, dots, layout, &replaced))
            return cannot_write(folder + "/" + shown.file, error);
        pictures->push_back(std::move(shown));
    }
    return true;
}

}  // namespace

bool write_text_file(const std::string& path, const std::string& text) {
    SafeReplace file;
    return file.create_host(path) && file.write(text.data(), text.size()) && file.commit_unsynced();
}

FolderWritten write_library_folder(const library_family& family, const std::string& folder,
                                   gallery_library* library, std::string* part,
                                   std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Cleared before the library is opened, so that one that cannot be read keeps no pages from an
    // earlier run.
    fs::remove_all(folder, ec);
    OpenLibrary lib;
    std::string why;
    if (!open_library_named(family, library->scanned, &lib, &why)) {
        // Said in the site without the machine's path: the reason is at its end.
        library->problems.push_back("cannot be read: " + lib.opened.reason);
        return FolderWritten::unreadable;
    }
    // False also for a folder that is still there, so one that could not be cleared fails here
    // instead of mixing old files with new.
    if (!fs::create_directories(folder, ec)) {
        *error = folder + ": cannot make the folder: " + ec.message();
        return FolderWritten::failed;
    }
    std::vector<gallery_picture> pictures;
    if (!write_pictures(family, lib, *library, folder, &pictures, error) ||
        !write_catalogue_pdf(family, library->scanned, library->shown, folder + "/catalogue.pdf",
                             error))
        return FolderWritten::failed;
    // The image paths in the strip start with lib/ and the slug, so the caller must have set
    // library->slug by now.
    library->strip = picture_strip(library->slug, pictures);
    *part = search_part(*library, pictures);
    if (!write_text_file(folder + "/index.html", library_page(*library, pictures))) {
        cannot_write(folder + "/index.html", error);
        return FolderWritten::failed;
    }
    if (!sync_folder(folder)) {
        cannot_write(folder, error);
        return FolderWritten::failed;
    }
    return FolderWritten::written;
}

// Sets nothing until every check has passed: after false, library and *part are as they were and
// the folder can be written instead.
bool keep_library_folder(const std::string& folder, const kept_parts& kept,
                         gallery_library* library, std::string* part) {
    namespace fs = std::filesystem;
    const auto searched = kept.searched.find(library->slug);
    const auto strip = kept.strips.find(library->slug);
    if (searched == kept.searched.end() || !fs::is_regular_file(folder + "/index.html") ||
        !fs::is_regular_file(folder + "/catalogue.pdf"))
        return false;
    // A library without pictures has no strip.
    if (strip == kept.strips.end() && library->pictures > 0) return false;
    library->strip = strip == kept.strips.end() ? "" : strip->second;
    *part = searched->second;
    return true;
}
