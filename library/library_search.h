// Where the tools look for a library named on their command line: DOS
// paths, host paths matched in any case, and files inside archives and
// disc images (library/archive_path.h).
#pragma once

#include "print/library_open.h"

extern const LibrarySearch command_line_search;
