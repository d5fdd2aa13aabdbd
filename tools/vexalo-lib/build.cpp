// build: a library from images and names, each image encoded as it comes
// into temporary files renamed into place only when all were usable: memory
// stays one image, and a refused build leaves nothing behind.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "image/image_file.h"
#include "library/picture_names.h"
#include "platform/safe_replace.h"
#include "print/library_open.h"
#include "print/pictable.h"
#include "tools/vexalo-lib/commands.h"

namespace {

// The names file read a line at a time; a line longer than any name can be
// written is cut where it is read, and refused as too long.
class NamesFile {
  public:
    explicit NamesFile(const std::string& path) : path_(path) {
        if (!path.empty()) file_ = std::fopen(path.c_str(), "rbe");
    }
    ~NamesFile() {
        if (file_) std::fclose(file_);
    }
    NamesFile(const NamesFile&) = delete;
    NamesFile& operator=(const NamesFile&) = delete;

    bool given() const { return !path_.empty(); }
    bool opened() const { return file_ != nullptr; }
    // The next line, without its line end; false after the last one.
    bool next(std::string* line) {
        line->clear();
        int c = std::getc(file_);
        if (c == EOF) return false;
        for (; c != EOF && c != '\n'; c = std::getc(file_))
            if (line->size() <= LINE_MAX_BYTES) *line += static_cast<char>(c);
        if (!line->empty() && line->back() == '\r') line->pop_back();
        ++lines_;
        return true;
    }
    // Reads the rest: how many lines the file holds in all.
    size_t count_all() {
        std::string line;
        while (next(&line)) {
        }
        return lines_;
    }
    bool failed() const { return file_ && std::ferror(file_); }
    size_t lines() const { return lines_; }
    const std::string& path() const { return path_; }

  private:
    // Sixteen characters, each as an escape of four bytes, and more.
    static constexpr size_t LINE_MAX_BYTES = 256;
    std::string path_;
    std::FILE* file_ = nullptr;
    size_t lines_ = 0;
};

// The next name from the file; false when it is missing or cannot be used.
bool next_name(NamesFile& names, std::string* record) {
    std::string line, error;
    if (!names.next(&line)) return false;
    if (name_from_text(line, record, &error)) return true;
    say(names.path() + ":" + std::to_string(names.lines()) + ": the name \"" + line +
        "\" cannot be used: " + error);
    return false;
}

std::string size_text(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

int ceiling(int n, int d) {
    return (n + d - 1) / d;
}

// Reads the image, only as much of it as the family's largest picture
// holds, and fits it to the family; false when it cannot be used.
bool read_picture(const LibOptions& options, const std::string& path, Bitmap* dots) {
    const bool shapes = options.family->shapes();
    const int sx = options.scale_x ? options.scale_x : 1,
              sy = options.scale_y ? options.scale_y : 1;
    const int most_w = shapes ? CELL_COLS : PS_DOT_WIDTH,
              most_h = shapes ? CELL_ROWS : PS_DOT_HEIGHT;
    ImageSize size;
    std::string error;
    if (!read_image(path, dots, &error, {most_w * sx, most_h * sy}, &size)) {
        say(path + ": " + error);
        return false;
    }
    if (options.scale_x) *dots = dots_of_blocks(*dots, sx, sy);
    const int w = ceiling(size.width, sx), h = ceiling(size.height, sy);
    if (shapes) {
        if (w <= CELL_COLS && h <= CELL_ROWS) return true;
        say(path + ": too large for a shape: " + size_text(w, h) + " dots, at most " +
            size_text(CELL_COLS, CELL_ROWS));
        return false;
    }
    if (w != PS_DOT_WIDTH || h != PS_DOT_HEIGHT)
        say("warning: " + path + ": " + size_text(w, h) + " dots, " +
            (w > PS_DOT_WIDTH || h > PS_DOT_HEIGHT ? "cropped" : "padded") +
            " at the right and bottom to the 88 x 52 dots of a picture");
    return true;
}

// The name from the names file, else from the image's file name.
bool picture_name(NamesFile& names, const std::string& path, std::string* record) {
    if (names.given()) return next_name(names, record);
    bool cut = false;
    *record = name_from_file_name(path, &cut);
    if (cut)
        say("warning: " + path + ": the name is cut to 15 characters: \"" +
            shown_name(*record, false) + "\"");
    return true;
}

// One file of the library, written whole or not at all.
class LibraryFile {
  public:
    bool create(const std::string& library, const char* ext) {
        const bool ok =
            is_host_path(library) ? out_.create_host(library + ext) : out_.create(library + ext);
        path_ = ok ? out_.target_path() : library + ext;
        return ok || fail();
    }
    bool write(const std::vector<uint8_t>& bytes) {
        return out_.write(bytes.data(), bytes.size()) || fail();
    }
    bool commit() { return out_.commit() || fail(); }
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

// Whether the names file gives one name for each image, said when not.
bool names_match(NamesFile& names, size_t images) {
    const size_t read = names.lines();
    const size_t all = names.count_all();
    if (names.failed()) {
        say(names.path() + ": cannot be read");
        return false;
    }
    if (read == images && all == images) return true;
    say(names.path() + ": " + std::to_string(all) + " names for " + std::to_string(images) +
        " images");
    return false;
}

}  // namespace

int run_build(const LibOptions& options) {
    const library_family& family = *options.family;
    NamesFile names(options.names);
    if (names.given() && !names.opened()) {
        say(options.names + ": cannot be opened: " + std::strerror(errno));
        say("nothing was written");
        return EXIT_BAD_IMAGE;
    }
    const std::string library = strip_family_extension(family, options.output);
    LibraryFile names_out, pictures_out;
    bool writing = names_out.create(library, family.names_ext) &&
                   pictures_out.create(library, family.pictures_ext);
    if (writing && family.encode_header) writing = pictures_out.write(family.encode_header());
    // Every image is read, so that each one that cannot be used is named.
    bool usable = true;
    size_t images = 0;
    for (const std::string& path : options.operands) {
        Bitmap dots;
        std::string record;
        const bool named = picture_name(names, path, &record);
        const bool read = read_picture(options, path, &dots);
        usable = usable && named && read;
        ++images;
        if (!usable || !writing) continue;
        writing =
            names_out.write(encode_name(record)) && pictures_out.write(family.encode_picture(dots));
    }
    if (names.given()) usable = names_match(names, images) && usable;
    if (!usable) {
        say("nothing was written");
        return EXIT_BAD_IMAGE;
    }
    writing = writing && names_out.commit() && pictures_out.commit();
    if (!writing) {
        say(names_out.error().empty() ? pictures_out.error() : names_out.error());
        return EXIT_OUTPUT_FAILED;
    }
    return EXIT_DONE;
}
