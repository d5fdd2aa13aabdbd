// Where VEXALO.CFG lives: the current directory, its name matched without
// regard to case.
#pragma once

#include <cstddef>
#include <cstdio>

// The configuration file opened for reading, or null.
std::FILE* open_config_file();

// Replaces the configuration file with header then record: both go to a
// temporary file beside it, which is renamed over it only once written
// whole, so a failed save leaves the previous file as it was. Null on
// success, else the message for the step that failed.
const char* write_config_file(const void* header, size_t header_size, const void* record,
                              size_t record_size);
