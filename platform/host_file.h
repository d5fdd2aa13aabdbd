// Whole files named by their host path, for the tools: read in one piece, and
// replaced through SafeReplace so that a failed write leaves the old file
// whole and nothing beside it. errno tells why a call failed.
#pragma once

#include <string>
#include <string_view>

// Far more than any printer file, help file or their sources can hold: a
// larger file (a device such as /dev/zero, say) is refused with EFBIG
// before it fills memory.
constexpr size_t HOST_FILE_MAX_BYTES = 16u << 20;

bool read_host_file(const std::string& host_path, std::string* bytes);
bool replace_host_file(const std::string& host_path, std::string_view bytes);
