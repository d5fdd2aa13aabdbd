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

// Starts the interpreter and waits for it to end. terminal (may be null) is
// suspended before and resumed after, so the interpreter gets the terminal in
// its normal modes; banner (may be null) is written to standard output once
// the terminal is handed over. While the interpreter runs, this process
// ignores SIGINT and SIGQUIT, which are the interpreter's. A name that is
// missing or not executable is found out before the terminal is touched.
int comspec_run(TerminalHandover* terminal, const char* banner);
