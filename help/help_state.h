// State the help window's pieces share while it is open.
#pragma once

#include <cstdio>

// VEXALO.HLP while the help window shows a category, else null.
extern FILE* help_file_handle;

// Writes a message of the help window in the help text attribute at the
// window cursor, then waits for a key.
void help_message(const char* first, const char* second);
