// Whole files named by their host path, for the tools: read in one piece, and
// replaced through SafeReplace so that a failed write leaves the old file
// whole and nothing beside it. errno tells why a call failed.
#pragma once

#include <string>
#include <string_view>

bool read_host_file(const std::string& host_path, std::string* bytes);
bool replace_host_file(const std::string& host_path, std::string_view bytes);
