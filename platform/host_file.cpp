/*
 * Reads a whole file into memory under a size cap, and replaces one by create, write and commit,
 * stopping at the first failure.
 */
#include "platform/host_file.h"

#include <cerrno>
#include <fstream>

#include "platform/safe_replace.h"

bool read_host_file(const std::string& host_path, std::string* bytes) {
    std::ifstream in(host_path, std::ios::binary);
    if (!in) return false;
    std::string read;
    char block[64 * 1024];
    // The last, short block puts the stream in a failed state, yet gcount still counts its bytes;
    // without that test they would be lost.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        if (read.size() + static_cast<size_t>(in.gcount()) > HOST_FILE_MAX_BYTES) {
            errno = EFBIG;
            return false;
        }
        read.append(block, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return false;
    *bytes = std::move(read);
    return true;
}

bool replace_host_file(const std::string& host_path, std::string_view bytes) {
    SafeReplace out;
    return out.create_host(host_path) && out.write(bytes.data(), bytes.size()) && out.commit();
}
