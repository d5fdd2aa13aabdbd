// The files the pages go to: one PDF, or a PNG file per page, named from
// the -o pattern. A pattern holding %n takes the next free job number when
// its first file is made, so successive jobs never overwrite each other.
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

class OutputFiles {
  public:
    OutputFiles(std::string pattern, OutputKind kind) : pattern_(std::move(pattern)), kind_(kind) {}

    // Creates the first file (the PDF, or the first PNG page), choosing the
    // job number first; the descriptor, or -1 with error() set.
    int create_first();
    // The name of the file for the PDF or for PNG page n, once the first
    // file is made.
    std::string name(int page = 1) const;
    const std::string& error() const { return error_; }

  private:
    int first_free_number() const;

    std::string pattern_;
    OutputKind kind_;
    int number_ = 0;
    std::string error_;
};
