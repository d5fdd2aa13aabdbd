// The catalogue of one library: the byte stream that goes to the printer
// (page headers, picture rows, form feeds, then text_spacing and the
// end-of-job command), produced by one core that the screen's print run and
// the command-line catalogue printer share. What the user sees of the run,
// and where the run polls for a pause, belong to an observer.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "print/catalog_job.h"
#include "print/families.h"
#include "print/library_open.h"
#include "print/pictable.h"

// The title printed in the header: the kind followed by " Graphics Catalog".
std::string catalog_title(const library_family& family);

// Prints the whole catalogue of the open library with the job's printer
// into its sink: pages until the library ends or a stop is requested (one
// requested before stops it after the first page header), then text_spacing
// and the end-of-job command.
// Returns the number of pictures printed.
long print_catalog_stream(CatalogJob& job, const library_family& family, const char* library_path,
                          LibraryFiles& files);

// One catalogue as one printing operation of its own: the catalogue printed
// through the job's row table, the observer told it is ending, the sink
// finished (the menu, vexalo-catalog and the tests all print this way).
// Returns the number of pictures printed.
long run_catalog(CatalogJob& job, const library_family& family, const char* library_path,
                 LibraryFiles& files);
