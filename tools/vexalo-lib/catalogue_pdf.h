// A library's whole catalogue as a PDF: printed with the built-in printer
// and its default rows per page, the bytes handed as they come to the
// renderer that vexalo-render uses, so the pages are those it makes of the
// same catalogue.
#pragma once

#include <string>

#include "print/catalog.h"

// Prints the library (a path as the tools take it) with header_path in its
// page headers into the PDF at pdf_path, renamed into place unsynced.
// False with *error set when the library cannot be opened or the PDF cannot
// be written.
bool write_catalogue_pdf(const library_family& family, const std::string& library,
                         const std::string& header_path, const std::string& pdf_path,
                         std::string* error);
