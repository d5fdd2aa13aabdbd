// The page header of a catalogue and the text centring of headers and
// captions.
#pragma once

#include <string>

#include "print/catalog_job.h"
#include "vexalo_version.h"

constexpr const char* VERSION_LINE = VEXALO_VERSION_LINE;
constexpr int HEADER_WIDTH = 70;

// The text trimmed of surrounding white space and padded with blanks on both
// sides to width, as centre_text makes it, in one static buffer that the next
// call overwrites.
const char* centerstr(const char* text, int width);

// "For Library " and the path; too long a path keeps its end after "...".
std::string library_line(const std::string& library_path);

// The three header lines: the version line, the title, "For Library " + path.
void printpagehead(const CatalogJob& job, const char* title, const char* library_path);
