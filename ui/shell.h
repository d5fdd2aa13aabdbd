// The OS shell: a second command interpreter with the program's screen put
// away while it runs.
#pragma once

void os_shell();
// Shows why the interpreter could not start and waits for a key.
void shell_error(const char* message);
// The message for an error number of the interpreter's start.
const char* shell_message(int error);
