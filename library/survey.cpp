/*
 * Walks a library's names and pictures streams and records how many records each holds, which ones
 * are worth keeping and where and how each stream ended. The survey functions differ only in what
 * they pass to survey_keeping, which reads all names, then the pictures header, then the pictures.
 * That order matters, because the pictures pass compares its numbers with the finished name_count.
 * library_records instead reads one name and one picture per call. printed_shapes adds up the
 * records of cells already printed, so that a check can seek past them.
 */
#include "library/survey.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "library/picture_names.h"
#include "print/pictable.h"

namespace {

// Keeps what a record reader hands on.
class picture_keeper final : public picture_sink {
  public:
    picture_keeper(library_picture* picture, bool keep_dots)
        : picture_(picture), keep_dots_(keep_dots) {}
    void geometry(int row_bytes, int dot_width, int dot_height) override {
        picture_->row_bytes = row_bytes;
        picture_->dot_width = dot_width;
        picture_->dot_height = dot_height;
        // Zeroed at full size, so dots the reader never delivers stay 0. Because dots() clips
        // against this size, geometry() has to come first.
        if (keep_dots_) picture_->dots.assign(static_cast<size_t>(row_bytes) * dot_height, 0);
    }
    void dots(long first, int n, const uint8_t* bytes) override {
        if (!keep_dots_ || first < 0 || n <= 0) return;
        const size_t size = picture_->dots.size();
        const size_t from = static_cast<size_t>(first);
        if (from >= size) return;
        // Copies only what fits: 10 bytes for offset 95 of a 100-byte picture store 5.
        std::memcpy(picture_->dots.data() + from, bytes, std::min(size - from, size_t(n)));
    }

  private:
    library_picture* picture_;
    bool keep_dots_;
};

// Which records a survey keeps: every one, or those a check reports on.
struct keeping {
    // When true, the other members do not affect which records are kept.
    bool every;
    bool reported = true;  // false: only the picture after the last name
    // When set, what is kept is handed on instead of held.
    const record_visitors* visit = nullptr;
    // A 16-byte name record; those without a control byte anywhere are told
    // apart 16 bytes at once.
    bool name(const char* record) const {
        if (every) return true;
        if (!reported) return false;
        using bytes16 = uint8_t __attribute__((vector_size(16)));
        using words2 = uint64_t __attribute__((vector_size(16)));
        bytes16 v;
        std::memcpy(&v, record, sizeof v);
        // Subtracting 1 wraps 0x00 round to 0xFF, so one unsigned compare catches 0x01-0x1F and
        // leaves NUL out. Matching bytes become all ones, so a nonzero half means that some byte
        // matched.
        const words2 control = reinterpret_cast<words2>((v - 1 < 0x1F) | (v == 0x7F));
        // The vector test also sees bytes behind the first NUL, which are not part of the name;
        // the slower search settles those cases.
        return (control[0] | control[1]) != 0 &&
               first_control_byte(std::string_view(record, strnlen(record, NAME_RECORD_BYTES))) >=
                   0;
    }
    // Needs the final name_count. With 10 names, picture 11 is kept whatever its size, and others
    // only when they overrun a cell.
    bool picture(const library_picture& p, long number, const library_survey& survey) const {
        return every || number == survey.name_count + 1 ||
               (reported && larger_than_cell(p.row_bytes, p.dot_width, p.dot_height));
    }
};

// Names as the catalogue takes them, in place in the stream's blocks.
void read_names(std::FILE* file, keeping keep, library_survey* survey) {
    LibraryStream in(file);
    for (long offset = 0;; offset += NAME_RECORD_BYTES) {
        const record_read got = take_record(in, NAME_RECORD_BYTES);
        // The offset kept for the stop is where the missing or partial record begins, not where
        // the bytes run out.
        if (got.end != record_end::whole) {
            survey->names_stop = {offset, got.end, got.bytes, false, {}};
            return;
        }
        const char* record = reinterpret_cast<const char*>(in.data());
        const long number = ++survey->name_count;
        if (keep.name(record)) {
            library_name name{std::string(record, strnlen(record, NAME_RECORD_BYTES)), offset,
                              number};
            if (keep.visit)
                keep.visit->name(name);
            else
                survey->names.push_back(std::move(name));
        }
        // record points into the stream's buffer, so the name is copied out before the stream
        // moves on.
        in.skip(NAME_RECORD_BYTES);
    }
}

// The bytes from the stream's place to the end of a regular file; -1 for a
// pipe, a device or a stream in memory.
long bytes_left(std::FILE* file) {
    struct stat st {};
    const int fd = fileno(file);
    const long at = std::ftell(file);
    if (fd < 0 || at < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    // A position past the end of the file counts as nothing left.
    return std::max(static_cast<long>(st.st_size) - at, 0L);
}

// Pictures of one size, counted from the file's size when only the one after
// the last name is kept (a read error is left for the catalogue to meet).
// False when the file is not regular.
bool count_fixed_pictures(const library_family& family, std::FILE* file, long offset,
                          library_survey* survey) {
    const long left = bytes_left(file);
    // Nothing in the survey has changed yet, so the caller can still read the pictures one by one.
    if (left < 0) return false;
    const long size = family.picture_bytes;
    // With 1000 bytes left and pictures of 300, this gives 3 pictures; the stop below lies 900
    // bytes in, with a tail of 100 marked as cut short.
    survey->picture_count = left / size;
    library_picture picture;
    picture.row_bytes = family.geometry.row_bytes;
    picture.dot_width = family.geometry.dot_width;
    picture.dot_height = family.geometry.dot_height;
    // name_count doubles as the zero-based index of the first picture without a name: with 5 names
    // and 8 pictures, number 6 is kept, 5 sizes past the offset.
    if (survey->name_count < survey->picture_count) {
        picture.offset = offset + size * survey->name_count;
        picture.number = survey->name_count + 1;
        survey->pictures.push_back(picture);
    }
    picture.offset = offset + size * survey->picture_count;
    // Number 0, because this entry only lends its place and geometry to the stop and is not a
    // counted picture.
    picture.number = 0;
    const long tail = left % size;
    survey->pictures_stop = {picture.offset, tail ? record_end::cut_short : record_end::at_end,
                             tail, false, picture};
    return true;
}

// Pictures through the family's record reader: the catalogue's records and
// end.
void read_pictures(const library_family& family, std::FILE* file, long offset, bool keep_dots,
                   keeping keep, library_survey* survey) {
    LibraryStream in(file);
    for (;;) {
        // A fresh object for each record, since a kept one is moved into the survey.
        library_picture picture;
        picture.offset = offset;
        picture_keeper keeper(&picture, keep_dots);
        const record_read got = family.read_picture(in, keeper);
        if (got.end != record_end::whole) {
            // Past a whole record header, its geometry is the cut record's.
            picture.dots.clear();
            const bool shape =
                family.picture_header_bytes > 0 && got.bytes >= family.picture_header_bytes;
            survey->pictures_stop = {offset, got.end, got.bytes, shape, picture};
            return;
        }
        picture.number = ++survey->picture_count;
        // A picture that is not kept is still counted, and the offset below still moves past it.
        // The first picture after the last name goes into the survey even when there is a visitor.
        if (!keep.picture(picture, picture.number, *survey)) {
        } else if (keep.visit && picture.number != survey->name_count + 1) {
            keep.visit->picture(picture);
        } else {
            survey->pictures.push_back(std::move(picture));
        }
        offset += got.bytes;
    }
}

library_survey survey_keeping(const library_family& family, std::FILE* names, std::FILE* pictures,
                              bool keep_dots, keeping keep, const printed_shapes* printed) {
    library_survey survey;
    read_names(names, keep, &survey);
    survey.header_whole = skip_pictures_header(family, pictures, &survey.header_bytes);
    // The names are already surveyed here, so their counts stand even though no picture can be
    // read.
    if (!survey.header_whole) {
        survey.pictures_stop.end = record_end::cut_short;
        survey.pictures_stop.bytes = static_cast<long>(survey.header_bytes);
        return survey;
    }
    long offset = static_cast<long>(survey.header_bytes);
    if (!family.shapes()) {
        // The file size can stand in for reading only when not every picture is wanted. A pipe
        // makes the count return false, and the pictures are read below instead.
        if (!keep.every && count_fixed_pictures(family, pictures, offset, &survey)) return survey;
    } else if (printed && std::fseek(pictures, offset + printed->bytes, SEEK_SET) == 0) {
        // Every printed shape came before the last name: the tally's sizes
        // are all a check needs of them.
        survey.picture_count = printed->count;
        survey.pictures = printed->kept;
        // Reading goes on with the first record after the printed ones, and read_pictures
        // continues the numbering from printed->count.
        offset += printed->bytes;
    }
    read_pictures(family, pictures, offset, keep_dots, keep, &survey);
    return survey;
}

}  // namespace

library_records::library_records(const library_family& family, std::FILE* names,
                                 std::FILE* pictures, bool keep_dots)
    : reader_(family.read_picture), keep_dots_(keep_dots) {
    size_t header = 0;
    // With a header that is cut short, the first call of next already returns false.
    ended_ = !skip_pictures_header(family, pictures, &header);
    pictures_offset_ = static_cast<long>(header);
    names_ = std::make_unique<LibraryStream>(names);
    pictures_ = std::make_unique<LibraryStream>(pictures);
}

// Defined here, where LibraryStream is a complete type that the pointers can delete.
library_records::~library_records() = default;

// Takes effect with the following call of next, which builds its keeper from this flag.
void library_records::keep_dots(bool keep) {
    keep_dots_ = keep;
}

// The name is read first, so pictures beyond the last name are never touched. Once either stream
// fails to give a whole record, ended_ makes all later calls return false. *name may already be
// filled in when the picture then fails.
bool library_records::next(library_name* name, library_picture* picture) {
    if (ended_) return false;
    if (take_record(*names_, NAME_RECORD_BYTES).end != record_end::whole) {
        ended_ = true;
        return false;
    }
    const char* record = reinterpret_cast<const char*>(names_->data());
    *name = {std::string(record, strnlen(record, NAME_RECORD_BYTES)), names_offset_, number_ + 1};
    names_->skip(NAME_RECORD_BYTES);
    names_offset_ += NAME_RECORD_BYTES;
    picture->offset = pictures_offset_;
    picture_keeper keeper(picture, keep_dots_);
    const record_read got = reader_(*pictures_, keeper);
    if (got.end != record_end::whole) {
        ended_ = true;
        return false;
    }
    // number_ advances only after both records are whole, so the number_ + 1 given to the name
    // above equals the picture's number.
    picture->number = ++number_;
    pictures_offset_ += got.bytes;
    return true;
}

// A picture smaller than the cell is centred, and whole row bytes count rather than dot_width. If
// a cell had 100 columns, a width of 90 would start at column 5, and 12 row bytes would reach 5 +
// 96 = 101, one too many.
bool larger_than_cell(int row_bytes, int dot_width, int dot_height) {
    const int top = std::max(CELL_ROWS - dot_height, 0) / 2;
    const int left = std::max(CELL_COLS - dot_width, 0) / 2;
    return top + dot_height > CELL_ROWS || left + 8 * row_bytes > CELL_COLS;
}

void printed_shapes::add_row(int row_count, pic_cell* const* cells) {
    for (int i = 0; i < row_count; ++i) {
        const pic_cell& cell = *cells[i];
        ++count;
        if (larger_than_cell(cell.row_bytes, cell.dot_width, cell.dot_height))
            kept.push_back({bytes, count, cell.row_bytes, cell.dot_width, cell.dot_height, {}});
        // Added last, because the entry kept above needs the total before this record as its
        // offset.
        bytes += family->record_bytes(cell.row_bytes, cell.dot_height);
    }
}

// Only pairs count: 10 names and 8 pictures give 8.
size_t library_survey::printed() const {
    return static_cast<size_t>(std::min(name_count, picture_count));
}

// Keeping every record rules out the count from the file size, so fixed-size pictures are read one
// by one as well.
library_survey survey_library(const library_family& family, std::FILE* names, std::FILE* pictures,
                              bool keep_dots) {
    return survey_keeping(family, names, pictures, keep_dots, {true}, nullptr);
}

// printed may be null; every shape is then read from the first one on.
library_survey survey_library_for_check(const library_family& family, std::FILE* names,
                                        std::FILE* pictures, const printed_shapes* printed) {
    return survey_keeping(family, names, pictures, false, {false}, printed);
}

// Names are counted but not kept, and the one picture that can be kept is the first after the last
// name.
library_survey survey_library_counts(const library_family& family, std::FILE* names,
                                     std::FILE* pictures) {
    return survey_keeping(family, names, pictures, false, {false, false}, nullptr);
}

// All name visits come before the first picture visit. For a family of fixed-size pictures in a
// regular file no picture is visited, as they are counted from the file size.
library_survey survey_library_visiting(const library_family& family, std::FILE* names,
                                       std::FILE* pictures, const record_visitors& visit) {
    return survey_keeping(family, names, pictures, false, {false, true, &visit}, nullptr);
}
