// The files the pages go to: one PDF, or a PNG file per page, named from
// the -o pattern. A pattern holding %n takes the next free job number when
// its first file is placed, so successive jobs never overwrite each other.
#pragma once

#include <string>

enum class OutputKind { pdf, png };

// PNG when the name ends in .png (any case), else PDF.
OutputKind output_kind(const std::string& pattern);

// The pattern with %n as the number and %% as %.
std::string with_job_number(const std::string& pattern, int number);
bool has_job_number(const std::string& pattern);

// The file of a PNG page: "page.png", 2 -> "page-002.png".
std::string page_file(const std::string& png_name, int page);

// The names of a job's files. With %n the number is provisional until the
// first file is placed: a number that another job took meanwhile is passed
// over for the next.
class OutputFiles {
  public:
    OutputFiles(std::string pattern, OutputKind kind);

    // The name of the PDF or of PNG page n, with the job's number.
    std::string name(int page = 1) const;
    bool numbered() const { return numbered_; }
    // The next number, after one that proved taken.
    void pass_number() { ++number_; }

  private:
    int first_free_number() const;

    std::string pattern_;
    OutputKind kind_;
    bool numbered_;
    int number_ = 0;
};
