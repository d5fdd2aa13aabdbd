// The catalogue of one library as printer bytes: page headers, picture rows,
// form feeds, then text_spacing and the end-of-job command. The menu and
// vexalo-catalog share this core; what the user sees belongs to the observer.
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

// Prints pages into the job's sink until the library ends or a stop is
// requested (a stop already set ends it after the first page header), then
// text_spacing and the end-of-job command. Returns the pictures printed.
long print_catalog_stream(CatalogJob& job, const library_family& family, const char* library_path,
                          LibraryFiles& files);

// print_catalog_stream, then the observer told of the end and the sink
// finished: how every caller prints. Returns the pictures printed.
long run_catalog(CatalogJob& job, const library_family& family, const char* library_path,
                 LibraryFiles& files);
