/*
 * Copies a file into memory through a string stream, and replaces one by create, write, then
 * commit, stopping at the first failure.
 */
#include "platform/host_file.h"

#include <fstream>
#include <sstream>

#include "platform/safe_replace.h"

bool read_host_file(const std::string& host_path, std::string* bytes) {
    std::ifstream in(host_path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file sets failbit on s only, so it still succeeds with zero bytes.
    s << in.rdbuf();
    *bytes = s.str();
    return !in.bad();
}

bool replace_host_file(const std::string& host_path, std::string_view bytes) {
    SafeReplace out;
    return out.create_host(host_path) && out.write(bytes.data(), bytes.size()) && out.commit();
}
