// Running the command interpreter interactively, with the terminal handed
// over to it for as long as it runs.
#pragma once

#include <string>

// The terminal the interpreter is handed: given up before it starts and
// taken back when it ends (the program's screen backend).
class TerminalHandover {
  public:
    virtual ~TerminalHandover() = default;
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

// Results, as the numbers of the DOS process start.
constexpr int COMSPEC_STARTED = 0;      // it ran (its own exit status is not examined)
constexpr int COMSPEC_NOT_FOUND = 2;    // no such file
constexpr int COMSPEC_NO_MEMORY = 8;    // no process could be made (and any failure not below)
constexpr int COMSPEC_BAD_FORMAT = 21;  // not an executable file, or not allowed to run

// The interpreter: $COMSPEC when it is set, else the user's $SHELL, else
// /bin/sh (an empty variable counts as unset).
std::string command_interpreter_path();

// Runs the interpreter to its end with the terminal (may be null) suspended
// around it, printing banner (may be null) first. SIGINT and SIGQUIT are the
// interpreter's meanwhile. A missing or non-executable one fails before the
// terminal is touched.
int comspec_run(TerminalHandover* terminal, const char* banner);
