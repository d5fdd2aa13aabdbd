// VEXALO.CFP: "v", version 3, then up to 40 whole printer_def records;
// bytes after the last whole record (or the 40th) are ignored.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "printer/printer_def.h"

constexpr unsigned char CFP_MARK = 'v';
constexpr int CFP_VERSION = 3;
constexpr int CFP_MAX_PRINTERS = 40;
constexpr size_t CFP_HEADER_BYTES = 2;
// The most bytes a reader takes from the file.
constexpr size_t CFP_MAX_BYTES = CFP_HEADER_BYTES + CFP_MAX_PRINTERS * sizeof(printer_def);

// Where a version 3 VEXALO.CFG holds its printer_def, for the printer file
// tools (config/config_rec.h checks the layout agrees).
constexpr size_t CFG_FILE_BYTES = 829;
constexpr size_t CFG_PRINTER_OFFSET = 2 + 273;  // the header, then the record's printer

// What the first two bytes of a file say.
enum class cfp_header {
    usable,      // "v", 3
    too_short,   // fewer than two bytes
    not_marked,  // no "v"
    older,       // "v" and a version below 3 (taken as a signed byte)
    newer,       // "v" and a version above 3
};
cfp_header cfp_check_header(std::string_view bytes);

// The whole records after the header, at most 40; *ignored (may be null) is
// the count of bytes after them.
std::vector<printer_def> cfp_records(std::string_view bytes, size_t* ignored = nullptr);
