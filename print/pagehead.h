// The page header of a catalogue and the text centring of headers and
// captions.
#pragma once

#include <string>

#include "print/catalog_job.h"
#include "vexalo_version.h"

constexpr const char* VERSION_LINE = VEXALO_VERSION_LINE;
constexpr int HEADER_WIDTH = 70;
constexpr int CENTERSTR_MAX = 150;

// The text trimmed of surrounding white space and padded with blanks on both
// sides to width (the odd blank goes behind). The result lives in one static
// buffer, overwritten by the next call; a text longer than 150 characters is
// cut there.
const char* centerstr(const char* text, int width);

// "For Library " and the path; a line longer than the header's width keeps
// the path's end after "...": the library's name and as many of the folders
// before it as fit.
std::string library_line(const std::string& library_path);

// The three header lines: the version line, the title, "For Library " + path.
void printpagehead(const CatalogJob& job, const char* title, const char* library_path);
