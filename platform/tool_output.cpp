#include "platform/tool_output.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

void ignore_file_size_signal() {
    signal(SIGXFSZ, SIG_IGN);
}

std::string close_standard_output(bool closed_at_start) {
    if (closed_at_start) return "standard output is closed";
    // An earlier failed write leaves the stream's error flag, and the flush
    // of what is left tells why when it fails again.
    const bool failed_before = std::ferror(stdout) != 0;
    errno = 0;
    int reason = std::fflush(stdout) == 0 ? 0 : errno;
    if (std::fclose(stdout) != 0 && reason == 0) reason = errno;
    if (!failed_before && reason == 0) return "";
    return std::string("standard output: ") + (reason != 0 ? std::strerror(reason) : "write error");
}

int exit_after_output(const char* program, bool closed_at_start, int status, int failed_status) {
    if (status != 0) return status;
    const std::string failure = close_standard_output(closed_at_start);
    if (failure.empty()) return status;
    std::fprintf(stderr, "%s: %s\n", program, failure.c_str());
    return failed_status;
}
