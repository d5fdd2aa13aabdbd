// What is wrong with a library, precisely: each problem in the file it is
// in, at the byte where it is, with what the catalogue does about it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "library/survey.h"

struct library_problem {
    std::string file;  // the file as the user named it (a path)
    long offset;       // the byte of that file the problem is at
    std::string text;
};

// The problems a survey shows; none for a sound library. names_file and
// pictures_file are the files' paths as the problems name them.
std::vector<library_problem> library_problems(const library_family& family,
                                              const library_survey& survey,
                                              const std::string& names_file,
                                              const std::string& pictures_file);

// The problems of the library whose two files are at these host paths, read
// from the start (the shapes from behind those printed, when given), on
// disk or inside archives; none when either is not a regular file that can
// be read (whoever opens it for the catalogue says why).
std::vector<library_problem> check_library_files(const library_family& family,
                                                 const std::string& names_path,
                                                 const std::string& pictures_path,
                                                 const printed_shapes* printed = nullptr);

// Receives each problem in turn; of_record is true for a name's or a
// shape's own problem, false for one of a file as a whole.
using problem_sink = std::function<void(const library_problem& problem, bool of_record)>;

// The same problems as library_problems gives for the library's survey, in
// the same order, handed on one at a time as both files (open at their
// starts, able to seek) are read, so that memory stays flat however many
// there are. Without name_records the names' own problems are left out
// (the other New Print Shop style has said them).
void report_library_problems(const library_family& family, std::FILE* names, std::FILE* pictures,
                             const std::string& names_file, const std::string& pictures_file,
                             bool name_records, const problem_sink& each);

// "FILE:OFFSET: text", one line without its newline.
std::string problem_line(const library_problem& problem);
