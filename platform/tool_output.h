// Every tool's output checks, so lost output is never taken for success: a
// write past the file size limit fails (EFBIG) rather than killing the tool,
// and standard output is checked at the end.
#pragma once

#include <string>

// From now on a write past the file size limit (ulimit -f) fails with EFBIG.
void ignore_file_size_signal();

// Flushes and closes standard output, after the tool's last use of it. ""
// when all that was written there arrived, else what went wrong
// ("standard output: No space left on device"). closed_at_start: descriptor
// 1 was closed when the program started, so its output went nowhere.
std::string close_standard_output(bool closed_at_start);

// The exit status of a tool whose output went to standard output: status
// when it is not 0 (the tool has said why) or when the output arrived, else
// failed_status, with what went wrong said on standard error after the
// program's name.
int exit_after_output(const char* program, bool closed_at_start, int status, int failed_status);
