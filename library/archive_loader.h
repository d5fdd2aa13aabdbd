// libarchive is loaded on the first call into it rather than at start-up,
// so that a catalogue of loose files never loads it and the dozen libraries
// it needs. The calls keep libarchive's own names (archive_loader.cpp
// defines them), so the code that reads archives is written as usual.
#pragma once

#include <string>

// Why libarchive could not be loaded; empty once it has been.
std::string archive_library_error();
