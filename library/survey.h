// A library read record by record through its family's record reader: each
// whole name and picture with its offset, and where and why each file
// stopped. The catalogue prints the pairs up to the first record of either
// file that is not whole, so what it prints follows from the survey alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/catalog.h"
#include "print/families.h"

struct library_name {
    std::string record;  // the name record, up to its first NUL (at most 16 bytes)
    long offset;         // where the record is in the names file
    long number = 0;     // 1 for the file's first record
};

struct library_picture {
    long offset = 0;  // where the record is in the pictures file
    long number = 0;  // 1 for the file's first record
    int row_bytes = 0, dot_width = 0, dot_height = 0;
    std::vector<uint8_t> dots;  // row_bytes x dot_height bytes, when the survey keeps them
};

// Where reading a file stopped: the record at offset was not whole.
struct file_stop {
    long offset = 0;
    record_end end = record_end::at_end;
    long bytes = 0;       // of that record that were there
    bool shape = false;   // a shape header was read: its geometry is in cut
    library_picture cut;  // the geometry the header of the cut record announced
};

struct library_survey {
    size_t header_bytes = 0;   // New Print Shop header bytes that were there
    bool header_whole = true;  // false: the pictures file is shorter than its header
    std::vector<library_name> names;
    file_stop names_stop;
    std::vector<library_picture> pictures;  // none when the header is short
    file_stop pictures_stop;
    long name_count = 0, picture_count = 0;  // the whole records read

    // The pictures the catalogue prints, paired with the names.
    size_t printed() const;
};

// Reads both files from where they are to the first record not whole; with
// keep_dots every picture keeps its dots.
library_survey survey_library(const library_family& family, std::FILE* names, std::FILE* pictures,
                              bool keep_dots);

// The pairs the catalogue prints, one at a time from where both files
// stand, so memory stays one record. It goes before the files are closed.
class library_records {
  public:
    library_records(const library_family& family, std::FILE* names, std::FILE* pictures,
                    bool keep_dots);
    ~library_records();
    library_records(const library_records&) = delete;
    library_records& operator=(const library_records&) = delete;

    // The next pair; false after the last one the catalogue prints.
    bool next(library_name* name, library_picture* picture);
    // Whether the pictures from the next one on keep their dots.
    void keep_dots(bool keep);

  private:
    picture_reader reader_;
    bool keep_dots_;
    bool ended_ = false;
    long names_offset_ = 0, pictures_offset_ = 0, number_ = 0;
    std::unique_ptr<LibraryStream> names_, pictures_;
};

// The whole shapes a catalogue has printed, tallied from its rows' cells, so
// that the check after it reads on from there instead of a second time.
struct printed_shapes {
    explicit printed_shapes(const library_family& of) : family(&of) {}
    const library_family* family;       // whose record sizes the tally adds
    long count = 0;                     // the file's first whole shapes
    long bytes = 0;                     // that they take: where the next one starts
    std::vector<library_picture> kept;  // those larger than their cell
    // The row's count cells, as a row reader filled them.
    void add_row(int count, pic_cell* const* cells);
};

// Whether a picture of this geometry reaches past its cell once centred.
bool larger_than_cell(int row_bytes, int dot_width, int dot_height);

// Keeps only what a check reports on (names with a control byte, shapes
// larger than a cell, the picture after the last name), so memory stays
// flat. With printed, reading starts behind the shapes it tallied.
library_survey survey_library_for_check(const library_family& family, std::FILE* names,
                                        std::FILE* pictures,
                                        const printed_shapes* printed = nullptr);

// Keeps only the picture after the last name: the counts and the ends.
library_survey survey_library_counts(const library_family& family, std::FILE* names,
                                     std::FILE* pictures);

// A check's records as they are read: names with a control byte, then
// shapes larger than a cell.
struct record_visitors {
    std::function<void(const library_name&)> name;
    std::function<void(const library_picture&)> picture;
};

// The check's reading, handing its records to the visitors instead of
// keeping them; the survey keeps only the picture after the last name.
library_survey survey_library_visiting(const library_family& family, std::FILE* names,
                                       std::FILE* pictures, const record_visitors& visit);
