/*
 * Turns a survey of a library into a list of problems, each tied to a file and a byte. Checker
 * holds the wording and the order: some of its methods judge the counts and how each file ended,
 * others a single name or shape, and they append to one shared list. library_problems judges a
 * finished survey; check_library_files opens the two files and makes that survey first.
 * report_library_problems reaches the same order without storing the records' problems: it counts
 * in a first pass, then reads both files again and merges the problems of the files with those of
 * the records.
 */
#include "library/check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "library/archive_path.h"
#include "library/picture_names.h"
#include "print/pictable.h"

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // vsnprintf writes at most 512 bytes including the closing zero, so a longer text is cut to
    // 511 characters. Names put in with %s count towards that.
    char buf[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buf, sizeof buf, pattern, args);
    va_end(args);
    return buf;
}

std::string quoted(const std::string& record) {
    return "\"" + shown_name(record, false) + "\"";
}

const char* plural(long n, const char* one, const char* many) {
    return n == 1 ? one : many;
}

// "name 3" or "names 3 to 64".
std::string numbered(const char* one, const char* many, long first, long last) {
    if (first == last) return std::string(one) + " " + std::to_string(first);
    return std::string(many) + " " + std::to_string(first) + " to " + std::to_string(last);
}

std::string file_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Collects the problems of one library. It keeps references to the family and the survey, so both
// must outlive it, while the two file names are its own copies.
class Checker {
  public:
    Checker(const library_family& family, const library_survey& survey, std::string names_file,
            std::string pictures_file)
        : family_(family),
          survey_(survey),
          names_file_(std::move(names_file)),
          pictures_file_(std::move(pictures_file)),
          shapes_(family.shapes()) {}

    // no_picture comes last so that the stable sort leaves it behind a record's problem at byte 0
    // of the names file, such as a control byte that opens the first name. The list is not emptied
    // here, so a second call would add everything again.
    std::vector<library_problem> problems() {
        header();
        counts();
        names_tail();
        pictures_tail();
        for (const library_name& name : survey_.names) control_byte(name);
        if (shapes_)
            for (const library_picture& shape : survey_.pictures) oversized_shape(shape);
        no_picture();
        sort();
        return problems_;
    }

    // Only the problems of the files as a whole (the records' own are left
    // to the caller); after_records tells, for each, whether it goes behind
    // a record's problem at the same byte.
    std::vector<library_problem> file_problems(std::vector<bool>* after_records) {
        header();
        counts();
        names_tail();
        pictures_tail();
        // no_picture is the one problem flagged to go behind a record's. Its index is the size of
        // the list before the call, and nothing is flagged when it adds nothing.
        const size_t before = problems_.size();
        no_picture();
        std::vector<bool> after(problems_.size(), false);
        for (size_t i = before; i < after.size(); ++i) after[i] = true;
        // Sorted alike, with the flags carried along.
        std::vector<size_t> order(problems_.size());
        // Indices are sorted in place of the problems, so that after[i] still fits a problem's old
        // position. Problems found as pictures byte 40, names byte 16, names byte 0 give the order
        // {2, 1, 0}.
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return before_in_order(problems_[a], problems_[b]);
        });
        std::vector<library_problem> sorted;
        for (const size_t i : order) {
            sorted.push_back(problems_[i]);
            // The flags are appended, so they match the returned list by index only if the caller
            // passes an empty vector.
            after_records->push_back(after[i]);
        }
        return sorted;
    }

    // The problem a name with a control byte has, or a shape larger than its
    // cell (none for any other record).
    std::vector<library_problem> take_problems() { return std::exchange(problems_, {}); }
    void control_byte(const library_name& name) {
        // A position within the record, negative when there is none. A record at byte 32 with its
        // control byte at position 5 is reported at byte 37; later control bytes in the same name
        // are not reported.
        const int at = first_control_byte(name.record);
        if (at < 0) return;
        names(name.offset + at,
              format("name %ld %s holds the control byte 0x%02X, which the caption prints as "
                     "a blank",
                     name.number, quoted(name.record).c_str(),
                     static_cast<uint8_t>(name.record[size_t(at)])));
    }
    void oversized_shape(const library_picture& shape) {
        // shapes_ is tested here too, because report_library_problems calls this for the pictures
        // of any family.
        if (!shapes_ || !larger_than_cell(shape.row_bytes, shape.dot_width, shape.dot_height))
            return;
        // Each margin is half the room left over, and 0 where the shape fills or exceeds the cell.
        // A dot_width 9 less than CELL_COLS gives a left margin of 4.
        const int top = std::max(CELL_ROWS - shape.dot_height, 0) / 2;
        const int left = std::max(CELL_COLS - shape.dot_width, 0) / 2;
        // Rows are whole bytes, so this can exceed dot_width: 3 bytes are 24 dots even when
        // dot_width is 20. The margin comes from dot_width but the cut from row_dots.
        const int row_dots = 8 * shape.row_bytes;
        const int shown_w = std::min(row_dots, CELL_COLS - left);
        const int shown_h = std::min(shape.dot_height, CELL_ROWS - top);
        pictures(shape.offset,
                 format("shape %ld is %d x %d dots (%d bytes a row) placed %d dots from the "
                        "left of the %d x %d cell: the catalogue prints only its top-left "
                        "%d x %d dots",
                        shape.number, row_dots, shape.dot_height, shape.row_bytes, left, CELL_COLS,
                        CELL_ROWS, shown_w, shown_h));
    }

    // The names file's problems first, each file's in the order of their bytes.
    bool before_in_order(const library_problem& a, const library_problem& b) const {
        // The order is strict, as stable_sort needs: of two problems at the same byte of one file
        // neither is before the other, and they keep the order in which they were found.
        const bool a_pictures = a.file == pictures_file_;
        const bool b_pictures = b.file == pictures_file_;
        return a_pictures != b_pictures ? b_pictures : a.offset < b.offset;
    }

  private:
    void sort() {
        std::stable_sort(problems_.begin(), problems_.end(),
                         [this](const library_problem& a, const library_problem& b) {
                             return before_in_order(a, b);
                         });
    }
    void no_picture() {
        if (survey_.printed() == 0)
            names(0, "the catalogue prints no picture, only a page with its header");
    }
    void names(long offset, std::string text) {
        problems_.push_back({names_file_, offset, std::move(text)});
    }
    void pictures(long offset, std::string text) {
        problems_.push_back({pictures_file_, offset, std::move(text)});
    }
    const char* what() const { return shapes_ ? "shape" : "picture"; }
    const char* whats() const { return shapes_ ? "shapes" : "pictures"; }

    void header() {
        // counts() and pictures_tail() say nothing when the header is cut short, which leaves this
        // as the explanation.
        if (survey_.header_whole) return;
        pictures(0,
                 format("the file is %zu %s long, shorter than its %d-byte header: the "
                        "catalogue prints no picture of it",
                        survey_.header_bytes, plural(long(survey_.header_bytes), "byte", "bytes"),
                        family_.header_bytes));
    }

    // The offset of the picture record of this index, which the survey keeps.
    long picture_offset(long index) const {
        // index counts from 0 and number from 1. The search goes by number, not by position, and
        // gives 0 when the survey holds no such record.
        for (const library_picture& picture : survey_.pictures)
            if (picture.number == index + 1) return picture.offset;
        return 0;
    }

    void counts() {
        const long n = survey_.name_count;
        const long p = survey_.picture_count;
        if (!survey_.header_whole || n == p) return;
        const std::string counted = format("%ld %s for %ld %s", n, plural(n, "name", "names"), p,
                                           p == 1 ? what() : whats());
        // With too few names the problem is put where the names end. For 3 names and 5 pictures
        // the text speaks of pictures 4 to 5, and picture_offset(3) finds the byte of number 4.
        if (n < p) {
            names(survey_.names_stop.offset,
                  format("%s: %s (from byte %ld of %s) %s not printed", counted.c_str(),
                         numbered(what(), whats(), n + 1, p).c_str(), picture_offset(n),
                         file_name(pictures_file_).c_str(), n + 1 == p ? "is" : "are"));
        } else {
            // Name records are 16 bytes each from the start of the file.
            names(p * NAME_RECORD_BYTES,
                  format("%s: %s %s no %s and %s not printed", counted.c_str(),
                         numbered("name", "names", p + 1, n).c_str(), p + 1 == n ? "has" : "have",
                         what(), p + 1 == n ? "is" : "are"));
        }
    }

    void names_tail() {
        // The ends whole and at_end leave no bytes over and so bring no problem.
        const file_stop& stop = survey_.names_stop;
        if (stop.end == record_end::read_error)
            names(stop.offset, format("the file cannot be read beyond this byte"));
        else if (stop.end == record_end::cut_short)
            names(stop.offset,
                  format("%ld trailing %s, not a whole %d-byte name record: ignored", stop.bytes,
                         plural(stop.bytes, "byte", "bytes"), NAME_RECORD_BYTES));
    }

    void pictures_tail() {
        const file_stop& stop = survey_.pictures_stop;
        if (!survey_.header_whole) return;
        // The record that stopped the reading is the one after those counted.
        const long number = survey_.picture_count + 1;
        switch (stop.end) {
            case record_end::whole:
            case record_end::at_end:
                return;
            case record_end::read_error:
                pictures(stop.offset, format("the file cannot be read beyond this byte"));
                return;
            case record_end::too_large:
                // The product is worked out in long, so that two large announced sizes do not
                // overflow an int before they are shown.
                pictures(stop.offset,
                         format("shape %ld announces %d x %d = %ld body bytes, more than the %d a "
                                "shape may hold: the catalogue ends the library here",
                                number, stop.cut.row_bytes, stop.cut.dot_height,
                                long(stop.cut.row_bytes) * stop.cut.dot_height, SHAPE_BODY_MAX));
                return;
            case record_end::cut_short:
                break;
        }
        // When the shape's header could be read, the size it announces is set against the bytes
        // present. Otherwise too few bytes are left for a header or for a picture of fixed size,
        // and just their number is told.
        if (stop.shape) {
            const long needs = family_.record_bytes(stop.cut.row_bytes, stop.cut.dot_height);
            pictures(stop.offset, format("shape %ld is cut short: its header announces %ld bytes, "
                                         "the file holds %ld: ignored",
                                         number, needs, stop.bytes));
        } else {
            pictures(stop.offset, format("%ld trailing %s, not a whole %s: ignored", stop.bytes,
                                         plural(stop.bytes, "byte", "bytes"),
                                         shapes_ ? "shape header" : "572-byte picture"));
        }
    }

    const library_family& family_;
    const library_survey& survey_;
    std::string names_file_, pictures_file_;
    bool shapes_;
    std::vector<library_problem> problems_;
};

}  // namespace

std::vector<library_problem> library_problems(const library_family& family,
                                              const library_survey& survey,
                                              const std::string& names_file,
                                              const std::string& pictures_file) {
    return Checker(family, survey, names_file, pictures_file).problems();
}

namespace {

// A regular file open for reading; null for anything else. Closed on exec:
// a command the catalogue starts meanwhile does not get it.
std::FILE* open_regular(const std::string& path) {
    struct stat st;
    // Testing the type first keeps fopen off a pipe, where it would wait for a writer.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return std::fopen(path.c_str(), "rbe");
    // A member of an archive on the path, read out again.
    MemberBytes bytes;
    std::string error;
    if (errno != ENOENT && errno != ENOTDIR) return nullptr;
    return read_archive_path(path, &bytes, &error) ? bytes.take_stream() : nullptr;
}

}  // namespace

std::vector<library_problem> check_library_files(const library_family& family,
                                                 const std::string& names_path,
                                                 const std::string& pictures_path,
                                                 const printed_shapes* printed) {
    // Names are read a few KiB at a time: a large buffer makes that a few
    // large reads. Pictures are read in large blocks already, straight from
    // the file.
    constexpr size_t NAMES_BUFFER = 64 * 1024;
    const std::unique_ptr<char[]> names_buffer(new char[NAMES_BUFFER]);
    LibraryFiles files;  // closes them before their buffer goes
    files.names = open_regular(names_path);
    files.pictures = open_regular(pictures_path);
    // An empty list thus means either that no problem was found or that the files could not be
    // read.
    if (!files.names || !files.pictures) return {};
    // setvbuf has to come before the first read of the stream, so it stands ahead of the survey.
    std::setvbuf(files.names, names_buffer.get(), _IOFBF, NAMES_BUFFER);
    const library_survey survey =
        survey_library_for_check(family, files.names, files.pictures, printed);
    return library_problems(family, survey, names_path, pictures_path);
}

void report_library_problems(const library_family& family, std::FILE* names, std::FILE* pictures,
                             const std::string& names_file, const std::string& pictures_file,
                             bool name_records, const problem_sink& each) {
    // Problems of a file as a whole need totals that are known only at its end, yet they may sort
    // ahead of the first record's. Hence a pass for the counts before the pass that reports.
    const library_survey counted = survey_library_counts(family, names, pictures);
    Checker whole(family, counted, names_file, pictures_file);
    std::vector<bool> after;
    const std::vector<library_problem> fixed = whole.file_problems(&after);
    size_t next = 0;
    // The files' problems that go before this record's.
    const auto before = [&](const library_problem& p) {
        // Merges two sorted runs. next only moves forward, so the records' problems must arrive in
        // order too: names before shapes, each by rising byte. At the same byte the flag decides:
        // with a control byte at byte 0 and no picture to print, the control byte is handed on
        // first.
        while (next < fixed.size() && (whole.before_in_order(fixed[next], p) ||
                                       (!whole.before_in_order(p, fixed[next]) && !after[next])))
            each(fixed[next++], false);
    };
    // A second Checker keeps the records' problems apart from those of whole. hand_on empties it
    // after each record, which is what keeps memory flat.
    Checker records(family, counted, names_file, pictures_file);
    const auto hand_on = [&] {
        for (const library_problem& p : records.take_problems()) {
            before(p);
            each(p, true);
        }
    };
    const record_visitors visit{[&](const library_name& name) {
                                    if (!name_records) return;
                                    records.control_byte(name);
                                    hand_on();
                                },
                                [&](const library_picture& shape) {
                                    records.oversized_shape(shape);
                                    hand_on();
                                }};
    // The first pass has moved both files, so they are set back to their starts. If either cannot
    // be, the records are passed over and the files' own problems are still handed on below.
    if (std::fseek(names, 0, SEEK_SET) == 0 && std::fseek(pictures, 0, SEEK_SET) == 0)
        survey_library_visiting(family, names, pictures, visit);
    while (next < fixed.size()) each(fixed[next++], false);
}

std::string problem_line(const library_problem& problem) {
    return problem.file + ":" + std::to_string(problem.offset) + ": " + problem.text;
}
