// build: a library from images and names. Every image and name is read and
// checked first; only then are the library's files written, each to a
// temporary file renamed into place when it is whole.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "image/image_file.h"
#include "library/library_open.h"
#include "library/picture_names.h"
#include "platform/safe_replace.h"
#include "print/pictable.h"
#include "tools/vexalo-lib/commands.h"

namespace {

// One per image operand, in the order given, which becomes the order of the records in both files
// of the library.
struct Picture {
    std::string name;  // the name record's bytes
    Bitmap dots;
};

// Told by the family's reader, not its name. These families keep a shape at its own size, up to
// one cell; the others store pictures of one fixed size.
bool is_shapes(const library_family& family) {
    return family.reader == getpixrownm;
}

// The names of the names file, one a line; false when they cannot be used.
bool read_names(const std::string& path, size_t images, std::vector<std::string>* names) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        say(path + ": cannot be opened: " + std::strerror(errno));
        return false;
    }
    std::string line, error, record;
    // A blank line is not skipped: it goes through name_from_text like the rest and keeps its
    // place in the count. The newline that ends the last name does not start another one.
    for (size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!name_from_text(line, &record, &error)) {
            say(path + ":" + std::to_string(number) + ": the name \"" + line +
                "\" cannot be used: " + error);
            return false;
        }
        names->push_back(record);
    }
    // The loop ends in the same way at the end of the file and on a read error. Testing for the
    // error before the count keeps a broken read from being reported as too few names.
    if (in.bad()) {
        say(path + ": cannot be read");
        return false;
    }
    // Names and images are paired by position, so a count that differs would leave some image
    // without its own name.
    if (names->size() != images) {
        say(path + ": " + std::to_string(names->size()) + " names for " + std::to_string(images) +
            " images");
        return false;
    }
    return true;
}

std::string size_text(const Bitmap& b) {
    return std::to_string(b.width) + " x " + std::to_string(b.height);
}

// Reads the image and fits it to the family; false when it cannot be used.
bool read_picture(const LibOptions& options, const std::string& path, Bitmap* dots) {
    const library_family& family = *options.family;
    std::string error;
    if (!read_image(path, dots, &error)) {
        say(path + ": " + error);
        return false;
    }
    // Scaling comes before the size checks, so the limits apply to the dots that are left and not
    // to the size of the image file. A scale of 0 means none was asked for.
    if (options.scale_x) *dots = dots_of_blocks(*dots, options.scale_x, options.scale_y);
    if (is_shapes(family)) {
        if (dots->width <= CELL_COLS && dots->height <= CELL_ROWS) return true;
        say(path + ": too large for a shape: " + size_text(*dots) + " dots, at most " +
            std::to_string(CELL_COLS) + " x " + std::to_string(CELL_ROWS));
        return false;
    }
    // A wrong size is a warning here, not a refusal. One side too large is enough for "cropped":
    // 100 x 40 is called cropped, 80 x 40 padded. The dots are left as they are; fitting them is
    // up to the encoding.
    if (dots->width != PS_DOT_WIDTH || dots->height != PS_DOT_HEIGHT)
        say("warning: " + path + ": " + size_text(*dots) + " dots, " +
            (dots->width > PS_DOT_WIDTH || dots->height > PS_DOT_HEIGHT ? "cropped" : "padded") +
            " at the right and bottom to the 88 x 52 dots of a picture");
    return true;
}

bool gather(const LibOptions& options, std::vector<Picture>* pictures) {
    std::vector<std::string> names;
    if (!options.names.empty() && !read_names(options.names, options.operands.size(), &names))
        return false;
    bool usable = true;
    for (size_t i = 0; i < options.operands.size(); ++i) {
        const std::string& path = options.operands[i];
        Picture picture;
        // The call stands to the left of && so that it runs even after an earlier image has
        // failed; one run then reports all the unusable images.
        usable = read_picture(options, path, &picture.dots) && usable;
        if (!names.empty()) {
            picture.name = names[i];
        } else {
            bool cut = false;
            picture.name = name_from_file_name(path, &cut);
            if (cut)
                say("warning: " + path + ": the name is cut to 15 characters: \"" +
                    shown_name(picture.name, false) + "\"");
        }
        pictures->push_back(std::move(picture));
    }
    return usable;
}

// One file of the library, written whole or not at all.
class LibraryFile {
  public:
    bool create(const std::string& library, const char* ext) {
        // A host path and a DOS path are created through different calls. On success path_ becomes
        // the real target, on failure it stays the name asked for, so the message has something to
        // show either way.
        const bool ok =
            is_host_path(library) ? out_.create_host(library + ext) : out_.create(library + ext);
        path_ = ok ? out_.target_path() : library + ext;
        return ok || fail();
    }
    bool write(const std::vector<uint8_t>& bytes) {
        // fail() returns false, so the expression records the error and passes the failure on in
        // one step.
        return out_.write(bytes.data(), bytes.size()) || fail();
    }
    bool commit() { return out_.commit() || fail(); }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

  private:
    bool fail() {
        // The message is made before abandon(), whose own file calls could change errno.
        error_ = path_ + ": cannot be written: " + std::strerror(errno);
        out_.abandon();
        return false;
    }
    SafeReplace out_;
    std::string path_, error_;
};

}  // namespace

int run_build(const LibOptions& options) {
    const library_family& family = *options.family;
    std::vector<Picture> pictures;
    if (!gather(options, &pictures)) {
        say("nothing was written");
        return EXIT_BAD_IMAGE;
    }
    // With the family's extension taken off, "-o" may name either file of the pair, and both names
    // are built from the same stem.
    const std::string library = strip_family_extension(family, options.output);
    LibraryFile names, shapes;
    // Both files are created before a record is written, so a target that cannot be created is
    // found early.
    bool ok =
        names.create(library, family.names_ext) && shapes.create(library, family.pictures_ext);
    // The header goes ahead of the pictures, and into the pictures file alone.
    if (ok && family.header_bytes > 0) ok = shapes.write(encode_new_ps_header());
    for (const Picture& p : pictures) {
        if (!ok) break;
        // One name and one picture are written per turn, so record n of one file belongs to record
        // n of the other.
        ok = names.write(encode_name(p.name)) &&
             shapes.write(is_shapes(family) ? encode_shape(p.dots) : encode_ps_picture(p.dots));
    }
    // Neither file is renamed into place until all the records of both have been written.
    ok = ok && names.commit() && shapes.commit();
    if (!ok) {
        // The steps stop at the first failure, so an empty error for the names means the pictures
        // file is the one that failed.
        say(names.error().empty() ? shapes.error() : names.error());
        return EXIT_OUTPUT_FAILED;
    }
    return EXIT_DONE;
}
